#pragma once

#include "scheduler/Startup.h"

namespace dt::shell {
class AppState;
class SystemClockSetter;
}  // namespace dt::shell

namespace dt::scheduler {

// The start-up hooks both entry points run with: the schema bootstrap ChkTable, the start
// log SaveFirstLog with the network stack's addresses, and SetClientTime through `clock`
// while the state's SetClock setting is on. A null `clock` never touches the computer's
// clock (dtctl serve --no-clock). `state` and `clock` must outlive the hooks.
Startup::Hooks standardStartupHooks(shell::AppState& state, shell::SystemClockSetter* clock);

}  // namespace dt::scheduler
