#pragma once

#include "scheduler/TaskCatalogue.h"

#include <QDateTime>
#include <QMetaObject>
#include <QString>
#include <functional>

namespace dt::db {
class Connection;
}
namespace dt::state {
class AppState;
}

namespace dt::scheduler {
class ErrorBox;
class Scheduler;
}  // namespace dt::scheduler

namespace dt::startup {

// The start-up of the process without a window: the start-up sequence (what the main
// window does while it is created) and the one-shot start-up step one second later, which
// opens the local connection for good and starts the scheduler. The window adds its title,
// tray icon and boxes around it; `dtctl serve` runs it as it is.
class Startup {
 public:
  // The work of other parts that the start-up calls, handed in by the entry point.
  struct Hooks {
    std::function<void(db::Connection& local)> createOrUpgradeTables;            // schema bootstrap
    std::function<void(state::AppState&, const QString& remark)> writeStartLog;  // start log
    std::function<void(const QDateTime& serverTime)> setComputerClock;  // the computer's clock
  };
  enum class Outcome {
    Completed,         // every step ran (also without a configuration file)
    ConfigIncomplete,  // required values missing: warned, nothing started
    Failed,            // an error ended it; the error box has shown it
  };

  Startup(state::AppState& state, scheduler::Scheduler& scheduler, scheduler::ErrorBox& errors,
          Hooks hooks);
  ~Startup();
  Startup(const Startup&) = delete;
  Startup& operator=(const Startup&) = delete;

  // The start-up sequence: reads state.configPath, checks the required values, fills the
  // catalogue, arms the start-up step and the runner, bootstraps the schema and writes the
  // start log on a local connection that it closes again.
  Outcome run();
  // The start-up step, run once by state.startUpStepTimer.
  void runStartUpStep();

  const scheduler::TaskCatalogue& catalogue() const { return m_catalogue; }

 private:
  Outcome readConfiguration();
  void startScheduler();

  state::AppState& m_state;
  scheduler::Scheduler& m_scheduler;
  scheduler::ErrorBox& m_errors;
  Hooks m_hooks;
  scheduler::TaskCatalogue m_catalogue;
  QMetaObject::Connection m_startUpStepConnection;
};

}  // namespace dt::startup
