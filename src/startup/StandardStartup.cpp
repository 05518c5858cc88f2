#include "startup/StandardStartup.h"

#include "clock/ServerClock.h"
#include "clock/SystemClockSetter.h"
#include "logs/StartLog.h"
#include "schema/ProgramTables.h"
#include "state/AppState.h"

namespace dt::startup {

Startup::Hooks standardStartupHooks(state::AppState& state, clock::SystemClockSetter* clock) {
  Startup::Hooks hooks;
  hooks.createOrUpgradeTables = [](db::Connection& local) { schema::createOrUpgradeTables(local); };
  if (clock && !clock->hasRefusalNotice()) {
    // A clock the system would not set is shown once in the status bar.
    clock->setRefusalNotice([&state](const QString& reason) {
      state.status.activity(QStringLiteral("無法設定電腦時間 (%1)").arg(reason));
    });
  }
  if (clock) {
    // The setting is looked at when the clock is due, not now: the start-up sequence reads
    // it from the configuration file after the hooks have been made.
    hooks.setComputerClock = [&state, clock](const QDateTime& serverTime) {
      clock::setComputerClock(serverTime, *clock, state.settings.setClock);
    };
  }
  hooks.writeStartLog = [setComputerClock = hooks.setComputerClock](state::AppState& app,
                                                                    const QString& remark) {
    logs::StartLogPlatform platform = logs::StartLogPlatform::standard();
    platform.setComputerClock = setComputerClock;
    logs::writeStartLog(app, remark, platform);
  };
  return hooks;
}

}  // namespace dt::startup
