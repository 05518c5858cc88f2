#include "screens/CoreWiring.h"

#include "config/ConfigPath.h"
#include "screens/MainWindow.h"
#include "startup/StandardStartup.h"
#include "startup/StandardTasks.h"
#include "state/TimerSave.h"

#include <QCoreApplication>

namespace dt::screens {

CoreWiring::CoreWiring(MainWindow& window, std::unique_ptr<clock::SystemClockSetter> clock)
    : m_window(window),
      m_clock(std::move(clock)),
      m_errors(window.state().op),
      m_scheduler(window.state(), m_registry, m_errors),
      m_startup(window.state(), m_scheduler, m_errors, startupHooks()),
      m_statusWatch(window.state(), window) {
  startup::registerStandardTasks(m_registry, m_clock.get());
  // The start-up step lists the task types once the local connection is up; connected after
  // the start-up's own handler, so this runs when the step is done.
  m_afterStartUpStep = QObject::connect(&window.state().startUpStepTimer, &QTimer::timeout, &window,
                                        [this] { listTaskTypes(); });
}

CoreWiring::~CoreWiring() { QObject::disconnect(m_afterStartUpStep); }

startup::Startup::Hooks CoreWiring::startupHooks() {
  return startup::standardStartupHooks(m_window.state(), m_clock.get());
}

void CoreWiring::listTaskTypes() {
  if (!m_window.state().local.isOpen()) {
    return;
  }
  const scheduler::TaskCatalogue& catalogue = m_startup.catalogue();
  QList<std::pair<int, QString>> types;
  for (int i = 1; i <= 10; ++i) {
    if (!catalogue.groupNames[i].isEmpty()) {
      types.append({i, catalogue.groupNames[i]});
    }
  }
  m_window.scheduleEditor().setCatalogue(catalogue);
  m_window.setTaskTypes(types);
  m_window.setDataItems({});
}

MainWindowHooks CoreWiring::hooks() {
  MainWindowHooks hooks;
  hooks.startup = [this](state::AppState& state) {
    if (state.configPath.isEmpty()) {
      state.configPath = config::configFilePath(QCoreApplication::applicationFilePath());
    }
    return m_startup.run() == startup::Startup::Outcome::Completed;
  };
  hooks.pauseResume = [this](state::AppState&) { m_scheduler.pauseOrResume(); };
  hooks.runNow = [this](state::AppState&, const QString& code) {
    m_scheduler.runNow(code.isEmpty() ? std::nullopt : std::optional<QString>(code));
  };
  hooks.saveTimer = [](state::AppState& state, const QString& text) {
    return state::saveTimer(state.configPath, text, state.op);
  };
  hooks.errorBox = [this](const QString& text) { m_errors.report(text); };
  return hooks;
}

}  // namespace dt::screens
