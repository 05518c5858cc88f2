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
// clock (dtctl serve --no-clock). A clock without a refusal notice gets one that shows the
// system's refusal, once, as the state's activity text. `state` must outlive the hooks and
// `clock`, `clock` the hooks.
Startup::Hooks standardStartupHooks(state::AppState& state, clock::SystemClockSetter* clock);

}  // namespace dt::startup
