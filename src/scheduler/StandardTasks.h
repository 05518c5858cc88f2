#pragma once

namespace dt::scheduler {

class TaskRegistry;

// Registers the routines of the program's task codes: the five e-invoice exports
// (INVC0401 ... INVD0501), the upload and the sales slip transfer. Both entry points (the
// window and dtctl) use it, so they run the same routines.
void registerStandardTasks(TaskRegistry& registry);

}  // namespace dt::scheduler
