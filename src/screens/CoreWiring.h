#pragma once

#include "clock/SystemClockSetter.h"
#include "scheduler/ErrorBox.h"
#include "scheduler/Scheduler.h"
#include "scheduler/StoreStatusWatch.h"
#include "scheduler/TaskRegistry.h"
#include "screens/MainWindowHooks.h"
#include "startup/Startup.h"

#include <QMetaObject>
#include <memory>

namespace dt::screens {

class MainWindow;

// The core objects behind the main window for the life of the process: the general error
// box, the task registry, the scheduler, the start-up and the watch on the store's status
// (which the window shows), and the hooks that forward the window's clicks to them.
class CoreWiring {
 public:
  // `clock` sets the computer's clock at the start-up step (when the SetClock setting is on).
  CoreWiring(MainWindow& window, std::unique_ptr<clock::SystemClockSetter> clock);
  ~CoreWiring();
  CoreWiring(const CoreWiring&) = delete;
  CoreWiring& operator=(const CoreWiring&) = delete;

  MainWindowHooks hooks();

  scheduler::ErrorBox& errors() { return m_errors; }
  scheduler::TaskRegistry& registry() { return m_registry; }
  scheduler::Scheduler& scheduler() { return m_scheduler; }
  startup::Startup& startup() { return m_startup; }
  scheduler::StoreStatusWatch& statusWatch() { return m_statusWatch; }
  // The schema bootstrap, start log and clock setting as the start-up runs them; the
  // parameters dialog's first-time setup runs the same.
  startup::Startup::Hooks startupHooks();

 private:
  void listTaskTypes();

  MainWindow& m_window;
  std::unique_ptr<clock::SystemClockSetter> m_clock;
  scheduler::ErrorBox m_errors;
  scheduler::TaskRegistry m_registry;
  scheduler::Scheduler m_scheduler;
  startup::Startup m_startup;
  // Made after the scheduler, so that it reads the status after each tick's work.
  scheduler::StoreStatusWatch m_statusWatch;
  QMetaObject::Connection m_afterStartUpStep;
};

}  // namespace dt::screens
