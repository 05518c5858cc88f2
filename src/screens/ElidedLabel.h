#pragma once

#include <QLabel>

namespace dt::screens {

// A label for a name (a server, a database) that may be wider than the label: it then shows
// the name's beginning and end with "…" between them and the whole name as its tooltip, and
// shortens it again whenever its width or font changes.
class ElidedLabel : public QLabel {
 public:
  explicit ElidedLabel(QWidget* parent = nullptr) : QLabel(parent) {}

  void setFullText(const QString& text);
  const QString& fullText() const { return m_fullText; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void elide();

  QString m_fullText;
};

}  // namespace dt::screens
