#pragma once

#include "config/Settings.h"
#include "db/Connection.h"
#include "state/OperatorChannel.h"
#include "state/StatusOutput.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

namespace dt::state {

// The process-wide state of the program: the settings, the two connections, the flags,
// the task queue and the timers. The windowed program shows it; dtctl drives it without a
// window; every subsystem's operation takes it by reference.
class AppState {
 public:
  AppState(OperatorChannel& op, StatusOutput& status);
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  // --- fixed texts
  QString versionStamp = QStringLiteral("170203");            // in start-log rows ("DT-170203 ...")
  QString title = QStringLiteral("資料傳輸程式v2.0_170203");  // the window's title and tooltip
  // The window's title: `title`, marked "(備援模式)" while the store runs in backup mode.
  QString windowTitle() const;

  // --- the settings: read at start-up, updated by the parameters dialog
  QString configPath;  // the configuration file this process reads and writes
  config::Settings settings;

  // --- connections: the head office's and the store's
  db::Connection remote;
  db::Connection local;
  db::ConnectionSettings remoteSettings() const;
  db::ConnectionSettings localSettings() const;

  // --- flags and times
  // A run-now or a test login is using the head-office connection; the runner leaves it
  // open meanwhile.
  bool remoteInUse = false;
  // The exports check each invoice's key before writing its message; switched on when the
  // window shows and by dtctl run and serve.
  bool checkInvoiceKeys = false;
  // The schedule's catch-up is over: the scheduler has run for more than one period.
  bool catchUpEnded = false;
  QDateTime schedulerStartTime;  // the server's time when the scheduler last started
  QDateTime serverStartTime;     // the server's time when the start log was written
  QString currentTaskCode;       // the task chosen last (schedule editor, run-now)

  // --- the task queue
  QStringList taskQueue;
  // When the scheduler last started and when it last ticked ("hh:mm", the server's clock),
  // as the window shows them.
  QString schedulerStartText, lastTickText;

  // --- timers
  QTimer runnerTimer;       // works the task queue off, every 5 seconds
  QTimer scheduleTimer;     // the schedule tick, every OUTimer minutes
  QTimer startUpStepTimer;  // the start-up step, one second after the start-up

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
