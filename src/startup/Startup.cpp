#include "startup/Startup.h"

#include "clock/ServerClock.h"
#include "common/TextRules.h"
#include "config/ConfigPath.h"
#include "config/ConfigTrust.h"
#include "config/SettingsReader.h"
#include "config/SettingsTable.h"
#include "config/WholeNumber.h"
#include "scheduler/ErrorBox.h"
#include "scheduler/ScheduleError.h"
#include "scheduler/Scheduler.h"
#include "startup/StoreTaxId.h"
#include "state/AppState.h"

#include <limits>

namespace dt::startup {

using scheduler::ScheduleError;
using state::StatusOutput;

Startup::Startup(state::AppState& state, scheduler::Scheduler& scheduler,
                 scheduler::ErrorBox& errors, Hooks hooks)
    : m_state(state), m_scheduler(scheduler), m_errors(errors), m_hooks(std::move(hooks)) {
  m_startUpStepConnection =
      QObject::connect(&m_state.startUpStepTimer, &QTimer::timeout, [this] { runStartUpStep(); });
}

Startup::~Startup() { QObject::disconnect(m_startUpStepConnection); }

Startup::Outcome Startup::run() {
  Outcome outcome = Outcome::Failed;
  m_errors.guarded([this, &outcome] {
    if (!config::configFileExists(m_state.configPath)) {
      m_state.op.warning(QStringLiteral(" 尚未設定參數 !! "));
    } else if (readConfiguration() == Outcome::ConfigIncomplete) {
      outcome = Outcome::ConfigIncomplete;
      return;
    }
    if (m_hooks.createOrUpgradeTables) m_hooks.createOrUpgradeTables(m_state.local);
    if (m_hooks.writeStartLog) m_hooks.writeStartLog(m_state, QString());
    if (m_state.local.isOpen()) m_state.local.close();
    outcome = Outcome::Completed;
  });
  return outcome;
}

Startup::Outcome Startup::readConfiguration() {
  config::Settings settings;
  try {
    config::readSettingsInto(m_state.configPath, settings);
  } catch (...) {
    // The values read before the faulty one are taken, as the program always did.
    m_state.settings = settings;
    throw;
  }
  m_state.settings = settings;
  if (config::configReadableByAll(m_state.configPath)) {
    m_state.op.warning(config::readableByAllWarning(m_state.configPath));
  }
  const QString missing = config::requiredValuesMessage(settings);
  if (!common::trim32(missing).isEmpty()) {
    m_state.op.warning(missing);
    return Outcome::ConfigIncomplete;
  }
  m_catalogue = scheduler::standardCatalogue();
  m_state.startUpStepTimer.start();
  m_state.runnerTimer.start();
  if (!m_state.local.isOpen()) {
    m_state.local.setSettings(m_state.localSettings());
    m_state.local.open();
  }
  // A store whose own tax ID fails would have every invoice refused: said once, up front.
  if (const auto fault = storeTaxIdFault(m_state.local, settings.stno)) {
    m_state.op.warning(storeTaxIdWarning(*fault));
  }
  return Outcome::Completed;
}

void Startup::runStartUpStep() {
  m_state.startUpStepTimer.stop();
  m_state.local.close();
  m_state.local.setSettings(m_state.localSettings());
  try {
    m_state.local.open();
  } catch (const std::exception&) {
    m_state.status.connectionLabel(StatusOutput::Label::Local, QStringLiteral("連線失敗"),
                                   StatusOutput::Colour::Red);
    m_state.scheduleTimer.stop();
    return;
  }
  m_state.status.connectionLabel(StatusOutput::Label::Local, QStringLiteral("連線正常"),
                                 StatusOutput::Colour::Green);
  m_errors.guarded([this] { startScheduler(); });
}

// The rest of the start-up step once the local connection is open: the computer's clock,
// the schedule period, the schema check and the start of the scheduler. None of it has
// handling of its own: an error ends the step and the scheduler stays paused.
void Startup::startScheduler() {
  const QDateTime serverTime = clock::readServerTime(m_state.local);
  if (m_hooks.setComputerClock) m_hooks.setComputerClock(serverTime);
  const QString& period = m_state.settings.outTimer;
  if (!common::trim32(period).isEmpty()) {
    const int minutes =
        config::wholeNumberSetting(period, config::keyOf(&config::Settings::outTimer));
    // A period the timer cannot hold is refused instead of wrapping round to a wrong one.
    if (minutes < 0 || minutes > std::numeric_limits<int>::max() / 60000) {
      throw ScheduleError(QStringLiteral("計時器「%1」超出範圍").arg(period));
    }
    m_state.scheduleTimer.setInterval(minutes * 60000);
  }
  if (m_hooks.createOrUpgradeTables) m_hooks.createOrUpgradeTables(m_state.local);
  m_scheduler.pauseOrResume();
}

}  // namespace dt::startup
