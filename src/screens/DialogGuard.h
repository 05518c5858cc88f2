#pragma once

#include "state/OperatorChannel.h"

#include <QString>
#include <functional>

namespace dt::screens {

// The application's general error box as the dialogs reach it. Every click handler of a
// dialog runs through it, so a database or configuration error ends that handler and is
// shown, and the program keeps running.
class DialogGuard {
 public:
  explicit DialogGuard(state::OperatorChannel& op) : m_op(&op) {}

  // Where errors go; empty: the operator channel's error message.
  void setErrorBox(std::function<void(const QString&)> box) { m_box = std::move(box); }

  // Runs `handler`; true when it ended normally, false when an error escaped it (shown).
  bool run(const std::function<void()>& handler) const;

 private:
  state::OperatorChannel* m_op;
  std::function<void(const QString&)> m_box;
};

}  // namespace dt::screens
