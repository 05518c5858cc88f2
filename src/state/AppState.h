#pragma once

#include "db/Connection.h"
#include "state/OperatorChannel.h"
#include "state/StatusOutput.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

namespace dt::state {

// The process-wide state of the program: the running configuration values, the two
// connections, the flags, the task queue and the timers. The windowed program shows it;
// dtctl drives it without a window; every subsystem's operation takes it by reference.
// Field names follow the program's own names.
class AppState {
 public:
  AppState(OperatorChannel& op, StatusOutput& status);
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  // --- fixed texts
  QString sVer = QStringLiteral("170203");
  QString sTitle = QStringLiteral("資料傳輸程式v2.0_170203");

  // --- running configuration values (read at start-up, updated by the parameters dialog)
  QString configPath;  // the configuration file this process reads and writes
  QString stno, bstno, macid;
  int prmin = 1;
  int prhr = 0;
  bool blBAK = false, trnochk = false, spbyst = false;
  QString eInvPath, eInvType = QStringLiteral("07"), eFTPIP, eFTPpath, eFTPACC, eFTPPWD;
  QString wCusNo, wHouse;
  // The four connection labels and the timer field, which hold these settings.
  QString svrIP1, dbnm1, svrIP2, dbnm2;
  QString outEdit;
  // Settings that were built into the original program.
  QString admpar = QStringLiteral("gollkgsm");
  QString pwdpar = QStringLiteral("/morvkil/");
  QString admPwd = QStringLiteral("/morvkil/");  // the administrator password (AdmPwd)
  QString odbcDriver, odbcAttributes;
  bool setClock = true;
  int ftpPort = 21;
  int ftpTimeoutSeconds = 60;
  int ftpDataTimeoutSeconds = 10;
  bool ftpPassive = false;  // passive data connections instead of active ones
  QString eMIG = QStringLiteral("3.1");
  // The invoice-key constants of the point-of-sale software (hex key, base64 vector).
  QString eInvKey = QStringLiteral("7E21A9C05B3F86D4E09A1C7735B2F46E");
  QString eInvIV = QStringLiteral("Qm3vRw9ZpL2sKd7uNc4hYg==");

  // --- connections: ADOConn1 (head office) and ADOConn2 (the store)
  db::Connection remote;
  db::Connection local;
  db::ConnectionSettings remoteSettings() const;
  db::ConnectionSettings localSettings() const;

  // --- flags and times
  bool blEXC = false;
  bool blVerify = false;
  bool blOverTm = false;
  QDateTime startDBTime;
  QDateTime getServerTime;  // GetServerTime: the server's time at start
  QString s_prgnm;

  // --- the task queue (lbTask)
  QStringList taskQueue;
  // The hidden labels firstTM and lastTM: when the scheduler last started, when it last
  // ticked ("hh:nn", the server's clock).
  QString firstTM, lastTM;

  // --- timers of the runner, the schedule tick, the start-up step
  QTimer timerExecTask;
  QTimer outTimer;
  QTimer timer3;

  OperatorChannel& op;
  StatusOutput& status;

  // Lets pending events run (timers, clicks); the single thread's re-entrancy point.
  void processPendingEvents();
  std::function<void()> eventPump;

  // The computer's local clock (names files, fills status texts); injectable.
  QDateTime now() const;
  std::function<QDateTime()> localClock;
  // The embedded engine's getdate(); empty means the local clock.
  std::function<QDateTime()> serverClock;
  // Makes the connections' backends instead of the server names' engines; empty in the
  // program, a scripted backend in tests.
  std::function<std::unique_ptr<db::Backend>(const db::ConnectionSettings&)> backendFactory;
};

}  // namespace dt::state
