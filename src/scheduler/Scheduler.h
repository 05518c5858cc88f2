#pragma once

#include "state/StatusOutput.h"

#include <QMetaObject>
#include <QString>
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
class Scheduler {
 public:
  Scheduler(state::AppState& state, TaskRegistry& registry, ErrorBox& errors);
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

 private:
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
  QMetaObject::Connection m_runnerTimer;
  QMetaObject::Connection m_scheduleTimer;
};

// True when the local connection is open; otherwise shows "本機伺服器未連線 !" as an error.
bool requireLocalConnection(state::AppState& state);

}  // namespace dt::scheduler
