#pragma once

#include "screens/MainWindowHooks.h"

#include <QStringList>

namespace dt::screens {

class CoreWiring;
class TFrmMain;
class ParametersDialog;
class TFrmPwd;
class TFrmDTlog;
class TFrmTimeSelect;
class TfrmLogin;
class TestRecords;

// The dialogs of the windowed program, made once right after the main window in the
// program's order (parameters, password, log viewer, re-send, login) and kept until the
// end; each is shown modally when needed. Also the test-record box behind edINV.
class Dialogs {
 public:
  // `arguments`: the program's command line, which may prefill the login dialog.
  Dialogs(TFrmMain& window, CoreWiring& core, const QStringList& arguments);
  ~Dialogs();
  Dialogs(const Dialogs&) = delete;
  Dialogs& operator=(const Dialogs&) = delete;

  // BtnLog: the log viewer when the local connection is open. BtnPar: the password, then
  // the parameters dialog.
  void addTo(MainWindowHooks& hooks);
  void BtnLogClick();
  void BtnParClick();

  ParametersDialog& parm() { return *m_parm; }
  TFrmPwd& pwd() { return *m_pwd; }
  TFrmDTlog& log() { return *m_log; }
  TFrmTimeSelect& timeSelect() { return *m_timeSelect; }
  TfrmLogin& login() { return *m_login; }
  TestRecords& testRecords() { return *m_testRecords; }

 private:
  TFrmMain& m_window;
  // All owned by the main window, so they end with it.
  ParametersDialog* m_parm = nullptr;
  TFrmPwd* m_pwd = nullptr;
  TFrmDTlog* m_log = nullptr;
  TFrmTimeSelect* m_timeSelect = nullptr;
  TfrmLogin* m_login = nullptr;
  TestRecords* m_testRecords = nullptr;
};

}  // namespace dt::screens
