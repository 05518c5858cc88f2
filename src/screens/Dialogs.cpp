#include "screens/Dialogs.h"

#include "scheduler/Scheduler.h"
#include "screens/CoreWiring.h"
#include "screens/TFrmDTlog.h"
#include "screens/TFrmMain.h"
#include "screens/TFrmParm.h"
#include "screens/TFrmPwd.h"
#include "screens/TFrmTimeSelect.h"
#include "screens/TestRecords.h"
#include "screens/TfrmLogin.h"

namespace dt::screens {

Dialogs::Dialogs(TFrmMain& window, CoreWiring& core, const QStringList& arguments)
    : m_window(window) {
  state::AppState& state = window.state();
  const startup::Startup::Hooks startup = core.startupHooks();
  TFrmParm::Hooks parmHooks;
  parmHooks.chkTable = startup.createOrUpgradeTables;
  parmHooks.saveFirstLog = startup.writeStartLog;
  parmHooks.setTitle = [&window](const QString& title) { window.setWindowTitle(title); };
  const auto errorBox = [&core](const QString& text) { core.errors().report(text); };

  m_parm = new TFrmParm(state, parmHooks, &window);
  m_parm->setErrorBox(errorBox);
  m_pwd = new TFrmPwd(state, &window);
  m_log = new TFrmDTlog(state, *m_pwd, &window);
  m_log->setErrorBox(errorBox);
  m_timeSelect = new TFrmTimeSelect(state, *m_log, &window);
  m_timeSelect->setErrorBox(errorBox);
  m_log->setResendHandler([this] { m_timeSelect->exec(); });
  m_login = new TfrmLogin(state, arguments, &window);
  m_login->setErrorBox(errorBox);
  m_testRecords = new TestRecords(window, arguments);
  m_testRecords->setErrorBox(errorBox);
}

Dialogs::~Dialogs() = default;

void Dialogs::addTo(MainWindowHooks& hooks) {
  hooks.showLog = [this](state::AppState&) { BtnLogClick(); };
  hooks.showParameters = [this](state::AppState&) { BtnParClick(); };
}

void Dialogs::BtnLogClick() {
  if (scheduler::ChkADOConn2(m_window.state())) m_log->exec();
}

void Dialogs::BtnParClick() {
  if (passwordGiven(*m_pwd, m_window.state())) m_parm->exec();
}

}  // namespace dt::screens
