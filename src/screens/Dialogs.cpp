#include "screens/Dialogs.h"

#include "scheduler/Scheduler.h"
#include "screens/CoreWiring.h"
#include "screens/LoginDialog.h"
#include "screens/MainWindow.h"
#include "screens/ParametersDialog.h"
#include "screens/PasswordDialog.h"
#include "screens/ResendDialog.h"
#include "screens/TestRecords.h"
#include "screens/TransferLogViewer.h"

namespace dt::screens {

Dialogs::Dialogs(MainWindow& window, CoreWiring& core, const QStringList& arguments)
    : m_window(window) {
  state::AppState& state = window.state();
  const startup::Startup::Hooks startup = core.startupHooks();
  ParametersDialog::Hooks parameterHooks;
  parameterHooks.createOrUpgradeTables = startup.createOrUpgradeTables;
  parameterHooks.writeStartLog = startup.writeStartLog;
  parameterHooks.setTitle = [&window](const QString& title) { window.setWindowTitle(title); };
  const auto errorBox = [&core](const QString& text) { core.errors().report(text); };

  m_parameters = new ParametersDialog(state, parameterHooks, &window);
  m_parameters->setErrorBox(errorBox);
  m_password = new PasswordDialog(state, &window);
  m_logViewer = new TransferLogViewer(state, *m_password, &window);
  m_logViewer->setErrorBox(errorBox);
  m_resend = new ResendDialog(state, *m_logViewer, &window);
  m_resend->setErrorBox(errorBox);
  m_logViewer->setResendHandler([this] { m_resend->exec(); });
  m_login = new LoginDialog(state, arguments, &window);
  m_login->setErrorBox(errorBox);
  m_testRecords = new TestRecords(window, arguments);
  m_testRecords->setErrorBox(errorBox);
}

Dialogs::~Dialogs() = default;

void Dialogs::addTo(MainWindowHooks& hooks) {
  hooks.showLog = [this](state::AppState&) { showLog(); };
  hooks.showParameters = [this](state::AppState&) { showParameters(); };
}

void Dialogs::showLog() {
  if (scheduler::requireLocalConnection(m_window.state())) m_logViewer->exec();
}

void Dialogs::showParameters() {
  if (passwordGiven(*m_password, m_window.state())) m_parameters->exec();
}

}  // namespace dt::screens
