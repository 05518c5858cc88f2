#include "screens/CoreHooks.h"

#include "screens/TFrmMain.h"

namespace dt::screens {

MainWindowHooks coreHooks(TFrmMain& window) {
  (void)window;
  MainWindowHooks hooks;
  return hooks;
}

}  // namespace dt::screens
