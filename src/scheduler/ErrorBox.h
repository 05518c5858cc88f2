#pragma once

#include "state/OperatorChannel.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <utility>

namespace dt::scheduler {

// The application's general error box: the one handler at the top of every timer and
// click handler. The box is modal and lets timers run while it is open, so errors that
// arrive meanwhile are not stacked on it: a text already open or waiting is counted, a new
// text waits and is shown when the open box has been closed.
class ErrorBox {
 public:
  explicit ErrorBox(state::OperatorChannel& op);
  ErrorBox(const ErrorBox&) = delete;
  ErrorBox& operator=(const ErrorBox&) = delete;

  // Shows `text` as an error, or counts or queues it while a box is open.
  void report(const QString& text);

  // For an error that recurs on every tick of one source (a routine failing at each runner
  // tick): shown once while the same text keeps coming from `source`; shown again only
  // after the source has had a clean run (resolved) or fails differently.
  void reportOnce(const QString& source, const QString& text);
  void resolved(const QString& source);

  // For a source that finds several faults in one pass, each under its own key (the schedule
  // tick: one per row it cannot read). Each fault is shown as reportOnce shows it. A key of
  // `source` with no fault in a `complete` pass counts as resolved, so that a fault that
  // went away and comes back is shown again; a pass that ended early (complete false) only
  // adds its faults.
  using KeyedFaults = QList<std::pair<QString, QString>>;  // key, text
  void reportEachOnce(const QString& source, const KeyedFaults& faults, bool complete);

  // Runs a handler; an exception escaping it is reported. Never throws.
  void guarded(const std::function<void()>& handler);

  bool isOpen() const { return m_open; }
  // Errors counted into an open or waiting box, or withheld by reportOnce.
  int repeats() const { return m_repeats; }

  // The text of an exception as the box shows it.
  static QString textOf(const std::exception& e);

 private:
  state::OperatorChannel& m_op;
  bool m_open = false;
  QString m_current;
  QStringList m_waiting;
  QHash<QString, QString> m_persisting;
  int m_repeats = 0;
};

}  // namespace dt::scheduler
