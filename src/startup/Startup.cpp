#include "startup/Startup.h"

#include "clock/ServerClock.h"
#include "common/TextRules.h"
#include "config/ConfigPath.h"
#include "config/StoreConfig.h"
#include "scheduler/ErrorBox.h"
#include "scheduler/ScheduleError.h"
#include "scheduler/Scheduler.h"
#include "state/AppState.h"

#include <limits>

namespace dt::startup {

using scheduler::ScheduleError;
using state::StatusOutput;

void applyParamPage(state::AppState& s, const config::StoreConfig& c) {
  s.svrIP1 = c.svr1;
  s.svrIP2 = c.svr2;
  s.dbnm1 = c.dbnm1;
  s.dbnm2 = c.dbnm2;
  s.stno = c.stno;
  s.bstno = c.bstno;
  s.macid = c.macid;
  s.trnochk = c.trnochk;
  s.prmin = c.prmin;
  s.spbyst = c.spbyst;
  s.prhr = c.prhr;
  s.blBAK = c.blBAK;
  s.wCusNo = c.wCusNo;
  s.wHouse = c.wHouse;
}

void applyEInvPage(state::AppState& s, const config::StoreConfig& c) {
  s.eInvPath = c.eInvPath;
  s.eInvType = c.eInvType;
  s.eMIG = c.eMIG;
  s.eFTPIP = c.eFTPIP;
  s.eFTPpath = c.eFTPPath;
  s.eFTPACC = c.eFTPACC;
  s.eFTPPWD = c.eFTPPWD;
}

void applyStoreConfig(state::AppState& s, const config::StoreConfig& c) {
  applyParamPage(s, c);
  applyEInvPage(s, c);
  s.outEdit = c.outTimer;
  s.admpar = c.admpar;
  s.pwdpar = c.pwdpar;
  s.admPwd = c.admPwd;
  s.odbcDriver = c.odbcDriver;
  s.odbcAttributes = c.odbcAttributes;
  s.setClock = c.setClock;
  s.ftpPort = c.eFTPPort;
  s.ftpTimeoutSeconds = c.eFTPTimeout;
  s.ftpDataTimeoutSeconds = c.eFTPDataTimeout;
  s.ftpPassive = c.eFTPPassive;
  s.eInvKey = c.eInvKey;
  s.eInvIV = c.eInvIV;
}

Startup::Startup(state::AppState& state, scheduler::Scheduler& scheduler,
                 scheduler::ErrorBox& errors, Hooks hooks)
    : m_state(state), m_scheduler(scheduler), m_errors(errors), m_hooks(std::move(hooks)) {
  m_timer3 = QObject::connect(&m_state.timer3, &QTimer::timeout, [this] { Timer3Timer(); });
}

Startup::~Startup() { QObject::disconnect(m_timer3); }

Startup::Outcome Startup::FormCreate() {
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
  config::StoreConfig config;
  try {
    config::readStoreConfigInto(m_state.configPath, config);
  } catch (...) {
    // The values read before the faulty one are taken, as the program always did.
    applyStoreConfig(m_state, config);
    throw;
  }
  applyStoreConfig(m_state, config);
  const QString missing = config::requiredValuesMessage(config);
  if (!common::trim32(missing).isEmpty()) {
    m_state.op.warning(missing);
    return Outcome::ConfigIncomplete;
  }
  m_catalogue = scheduler::standardCatalogue();
  m_state.timer3.start();
  m_state.timerExecTask.start();
  if (!m_state.local.isOpen()) {
    m_state.local.setSettings(m_state.localSettings());
    m_state.local.open();
  }
  return Outcome::Completed;
}

void Startup::Timer3Timer() {
  m_state.timer3.stop();
  m_state.local.close();
  m_state.local.setSettings(m_state.localSettings());
  try {
    m_state.local.open();
  } catch (const std::exception&) {
    m_state.status.connectionLabel(StatusOutput::Label::Local, QStringLiteral("連線失敗"),
                                   StatusOutput::Colour::Red);
    m_state.outTimer.stop();
    return;
  }
  m_state.status.connectionLabel(StatusOutput::Label::Local, QStringLiteral("連線正常"),
                                 StatusOutput::Colour::Green);
  m_errors.guarded([this] { startUpStep(); });
}

// Steps 5 to 8 have no handling of their own: an error ends the step and the scheduler
// stays paused.
void Startup::startUpStep() {
  const QDateTime serverTime = clock::hcGetDBTime(m_state.local);
  if (m_hooks.setClientTime) m_hooks.setClientTime(serverTime);
  if (!common::trim32(m_state.outEdit).isEmpty()) {
    const int minutes = common::strToInt(m_state.outEdit, QStringLiteral("OUTimer"));
    // A period the timer cannot hold is refused instead of wrapping round to a wrong one.
    if (minutes < 0 || minutes > std::numeric_limits<int>::max() / 60000) {
      throw ScheduleError(QStringLiteral("計時器「%1」超出範圍").arg(m_state.outEdit));
    }
    m_state.outTimer.setInterval(minutes * 60000);
  }
  if (m_hooks.createOrUpgradeTables) m_hooks.createOrUpgradeTables(m_state.local);
  m_scheduler.BitBtn1Click();
}

}  // namespace dt::startup
