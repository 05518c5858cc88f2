#include "state/AppState.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace dt::state {

AppState::AppState(OperatorChannel& op_, StatusOutput& status_) : op(op_), status(status_) {
  timerExecTask.setInterval(5000);
  timer3.setInterval(1000);
  timer3.setSingleShot(false);
}

namespace {

db::ConnectionSettings settingsFor(const AppState& s, const QString& server,
                                   const QString& database) {
  db::ConnectionSettings c;
  c.server = server;
  c.database = database;
  c.user = s.admpar;
  c.password = s.pwdpar;
  c.odbcDriver = s.odbcDriver;
  c.odbcAttributes = s.odbcAttributes;
  c.baseDir = s.configPath.isEmpty() ? QString() : QFileInfo(s.configPath).absolutePath();
  c.loginTimeoutSeconds = 15;
  c.clock = s.serverClock;
  c.backendFactory = s.backendFactory;
  return c;
}

}  // namespace

db::ConnectionSettings AppState::remoteSettings() const {
  return settingsFor(*this, svrIP1, dbnm1);
}

db::ConnectionSettings AppState::localSettings() const { return settingsFor(*this, svrIP2, dbnm2); }

void AppState::processPendingEvents() {
  if (eventPump) {
    eventPump();
  } else {
    QCoreApplication::processEvents();
  }
}

QDateTime AppState::now() const { return localClock ? localClock() : QDateTime::currentDateTime(); }

}  // namespace dt::state
