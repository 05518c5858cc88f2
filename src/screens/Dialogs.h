#pragma once

#include "screens/MainWindowHooks.h"

#include <QStringList>

namespace dt::screens {

class CoreWiring;
class MainWindow;
class ParametersDialog;
class PasswordDialog;
class TransferLogViewer;
class ResendDialog;
class LoginDialog;
class TestRecords;

// The dialogs of the windowed program, made once right after the main window in the
// program's order (parameters, password, log viewer, re-send, login) and kept until the
// end; each is shown modally when needed. Also the test-record box behind testInvoiceField.
class Dialogs {
 public:
  // `arguments`: the program's command line, which may prefill the login dialog.
  Dialogs(MainWindow& window, CoreWiring& core, const QStringList& arguments);
  ~Dialogs();
  Dialogs(const Dialogs&) = delete;
  Dialogs& operator=(const Dialogs&) = delete;

  // logButton: the log viewer when the local connection is open. parametersButton: the password,
  // then the parameters dialog.
  void addTo(MainWindowHooks& hooks);
  void showLog();
  void showParameters();

  ParametersDialog& parameters() { return *m_parameters; }
  PasswordDialog& password() { return *m_password; }
  TransferLogViewer& logViewer() { return *m_logViewer; }
  ResendDialog& resend() { return *m_resend; }
  LoginDialog& login() { return *m_login; }
  TestRecords& testRecords() { return *m_testRecords; }

 private:
  MainWindow& m_window;
  // All owned by the main window, so they end with it.
  ParametersDialog* m_parameters = nullptr;
  PasswordDialog* m_password = nullptr;
  TransferLogViewer* m_logViewer = nullptr;
  ResendDialog* m_resend = nullptr;
  LoginDialog* m_login = nullptr;
  TestRecords* m_testRecords = nullptr;
};

}  // namespace dt::screens
