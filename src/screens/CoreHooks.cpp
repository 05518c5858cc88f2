#include "screens/CoreHooks.h"

#include "screens/ConfigStartup.h"
#include "screens/TFrmMain.h"
#include "shell/ConfigWriters.h"

namespace dt::screens {

MainWindowHooks coreHooks(TFrmMain& window) {
  (void)window;
  MainWindowHooks hooks;
  hooks.startup = [](shell::AppState& state) { return ConfigStartup::readAtStart(state); };
  hooks.saveTimer = [](shell::AppState& state, const QString& text) {
    return shell::saveTimer(state.configPath, text, state.op);
  };
  return hooks;
}

}  // namespace dt::screens
