#pragma once

#include "startup/Startup.h"

namespace dt::clock {
class SystemClockSetter;
}
namespace dt::state {
class AppState;
}

namespace dt::startup {

// The start-up hooks both entry points run with: the schema bootstrap createOrUpgradeTables,
// the start log writeStartLog with the network stack's addresses, and setComputerClock through
// `clock` while the state's SetClock setting is on. A null `clock` never touches the computer's
// clock (dtctl serve --no-clock). `state` and `clock` must outlive the hooks.
Startup::Hooks standardStartupHooks(state::AppState& state, clock::SystemClockSetter* clock);

}  // namespace dt::startup
