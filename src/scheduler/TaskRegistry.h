#pragma once

#include <QHash>
#include <QString>
#include <functional>

namespace dt::state {
class AppState;
}

namespace dt::scheduler {

// The routines behind the task codes. The entry points register the export and upload
// routines here under their codes; the runner and run-now dispatch through it. A code is
// found only when it matches exactly (case and blanks count), so an unknown code runs
// nothing.
class TaskRegistry {
 public:
  // A task routine: takes its own code as its one argument; errors pass to the caller.
  using Routine = std::function<void(state::AppState&, const QString&)>;
  using Transfer = std::function<void(state::AppState&)>;
  using DailyWork = std::function<void(state::AppState&)>;

  // Registers (or replaces) the routine of `code`.
  void add(const QString& code, Routine routine);
  // The routine of `code`, or null when none is registered.
  const Routine* find(const QString& code) const;
  bool contains(const QString& code) const { return find(code) != nullptr; }

  // The sales slip transfer that run-now calls after its task.
  void setTransfer(Transfer transfer);
  // Runs the transfer; nothing when none is registered.
  void runTransfer(state::AppState& state) const;

  // The work the runner does at every tick after its queue, which itself finds out whether
  // it is due (the daily report). Errors pass to the caller.
  void setDailyWork(DailyWork work);
  // Runs it; nothing when none is registered.
  void runDailyWork(state::AppState& state) const;

 private:
  QHash<QString, Routine> m_routines;
  Transfer m_transfer;
  DailyWork m_dailyWork;
};

}  // namespace dt::scheduler
