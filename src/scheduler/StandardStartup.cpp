#include "scheduler/StandardStartup.h"

#include "schema/ChkTable.h"
#include "schema/StartLog.h"
#include "shell/AppState.h"
#include "shell/ServerClock.h"
#include "shell/SystemClockSetter.h"

namespace dt::scheduler {

Startup::Hooks standardStartupHooks(shell::AppState& state, shell::SystemClockSetter* clock) {
  Startup::Hooks hooks;
  hooks.chkTable = [](db::Connection& local) { schema::ChkTable(local); };
  if (clock) {
    // The setting is looked at when the clock is due, not now: the start-up sequence reads
    // it from the configuration file after the hooks have been made.
    hooks.setClientTime = [&state, clock](const QDateTime& serverTime) {
      shell::SetClientTime(serverTime, *clock, state.setClock);
    };
  }
  hooks.saveFirstLog = [setClientTime = hooks.setClientTime](shell::AppState& app,
                                                             const QString& str) {
    schema::StartLogPlatform platform = schema::StartLogPlatform::standard();
    platform.setClientTime = setClientTime;
    schema::SaveFirstLog(app, str, platform);
  };
  return hooks;
}

}  // namespace dt::scheduler
