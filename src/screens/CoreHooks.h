#pragma once

#include "screens/MainWindowHooks.h"

namespace dt::screens {

class TFrmMain;

// The main window's hooks filled with the core's operations.
MainWindowHooks coreHooks(TFrmMain& window);

}  // namespace dt::screens
