#pragma once

#include "state/OperatorChannel.h"

#include <QPointer>
#include <QWidget>

namespace dt::screens {

// The operator channel of the windowed program: modal message boxes with one OK button, and
// a question with Yes and No. Each box lets pending timers run while it waits, as the
// program's single thread expects.
class MessageBoxChannel : public state::OperatorChannel {
 public:
  explicit MessageBoxChannel(QWidget* parent = nullptr) : m_parent(parent) {}
  void setParent(QWidget* parent) { m_parent = parent; }

  void warning(const QString& text) override;
  void error(const QString& text) override;
  void information(const QString& text) override;
  bool confirm(const QString& text) override;

 private:
  QPointer<QWidget> m_parent;
};

}  // namespace dt::screens
