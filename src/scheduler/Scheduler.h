#pragma once

#include "scheduler/StoreLease.h"
#include "state/StatusOutput.h"

#include <QMetaObject>
#include <QString>
#include <functional>
#include <optional>

namespace dt::state {
class AppState;
}

namespace dt::scheduler {

class ErrorBox;
class TaskRegistry;

// The pause/resume button: its caption is the scheduler's state.
struct SchedulerButtonState {
  QString caption = QStringLiteral("暫   停");
  state::StatusOutput::ButtonKind kind = state::StatusOutput::ButtonKind::Cancel;
};

// The scheduler of the main window without the window: connects the runner timer
// and the schedule timer of the state to their ticks, and holds
// the pause/resume state. Its handlers are the tops of the timers and clicks: each reports
// what escapes it through the general error box and never throws. The window and
// `dtctl serve` make one for the process and forward the operator's clicks to it.
//
// Nothing runs while another process holds the store's lease (StoreLease): a start, a
// run-now or a runner tick with work takes it first, and a runner tick renews it while this
// process holds it. Refused, it warns with the holder's name (once while the refusal
// persists; again at every click), leaves the scheduler paused and the queue as it is; the
// operator's resume tries again. A lease that cannot be read (the database is down) stops
// nothing: the work then fails as it would without it. The lease is given back when the
// scheduler goes.
class Scheduler {
 public:
  Scheduler(state::AppState& state, TaskRegistry& registry, ErrorBox& errors,
            StoreLease::Platform leasePlatform = StoreLease::Platform::standard());
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // The runner tick, run by the runner timer every five seconds.
  void runnerTick();
  // The schedule tick, run by the schedule timer every OUTimer minutes while the scheduler runs.
  void scheduleTick();
  // Pause/resume: starts the scheduler while paused, pauses it while it runs.
  void pauseOrResume();
  // Run-now of the chosen data item's code (none chosen: the operator is asked to choose).
  void runNow(const std::optional<QString>& chosenItem);

  const SchedulerButtonState& button() const { return m_button; }
  bool isRunning() const { return m_running; }

  // Called after the warning whenever the lease is refused (dtctl serve ends there).
  void setLeaseRefusedHandler(std::function<void(const LeaseHolder&)> handler) {
    m_leaseRefused = std::move(handler);
  }
  const StoreLease& lease() const { return m_lease; }

 private:
  bool leaseAllowsWork();
  void start();
  void pause();
  bool startSteps();
  void setButton(const QString& caption, state::StatusOutput::ButtonKind kind);
  void startScheduleTimer();
  void stopScheduleTimer();

  state::AppState& m_state;
  TaskRegistry& m_registry;
  ErrorBox& m_errors;
  SchedulerButtonState m_button;
  bool m_running = false;
  StoreLease m_lease;
  std::function<void(const LeaseHolder&)> m_leaseRefused;
  bool m_refusalShown = false;
  QMetaObject::Connection m_runnerTimer;
  QMetaObject::Connection m_scheduleTimer;
};

// True when the local connection is open; otherwise shows "本機伺服器未連線 !" as an error.
bool requireLocalConnection(state::AppState& state);

}  // namespace dt::scheduler
