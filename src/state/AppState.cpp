#include "state/AppState.h"

#include "config/StoreConnections.h"

#include <QCoreApplication>

namespace dt::state {

AppState::AppState(OperatorChannel& op_, StatusOutput& status_) : op(op_), status(status_) {
  runnerTimer.setInterval(5000);
  startUpStepTimer.setInterval(1000);
  startUpStepTimer.setSingleShot(false);
}

namespace {

// The connection settings of the configuration, with the clock and the backends this
// process uses.
db::ConnectionSettings withHooks(db::ConnectionSettings settings, const AppState& state) {
  settings.clock = state.serverClock;
  settings.backendFactory = state.backendFactory;
  return settings;
}

}  // namespace

db::ConnectionSettings AppState::remoteSettings() const {
  return withHooks(config::remoteConnectionSettings(settings, configPath), *this);
}

db::ConnectionSettings AppState::localSettings() const {
  return withHooks(config::localConnectionSettings(settings, configPath), *this);
}

void AppState::processPendingEvents() {
  if (eventPump) {
    eventPump();
  } else {
    QCoreApplication::processEvents();
  }
}

QString AppState::windowTitle() const {
  return settings.blBAK ? title + QStringLiteral("(備援模式)") : title;
}

QDateTime AppState::now() const { return localClock ? localClock() : QDateTime::currentDateTime(); }

}  // namespace dt::state
