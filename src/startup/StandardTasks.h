#pragma once

namespace dt::clock {
class SystemClockSetter;
}

namespace dt::scheduler {
class TaskRegistry;
}

namespace dt::startup {

// Registers the routines of the program's task codes: the five e-invoice exports
// (INVC0401 ... INVD0501), the upload, the sales slip transfer and the daily report. Both entry
// points (the window and dtctl) use it, so they run the same routines. The transfer sets the
// computer's clock through `clock` while the SetClock setting is on; a null `clock` never
// touches it. `clock` must outlive the registry.
void registerStandardTasks(scheduler::TaskRegistry& registry,
                           clock::SystemClockSetter* clock = nullptr);

}  // namespace dt::startup
