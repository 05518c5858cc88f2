#include "scheduler/StandardTasks.h"

#include "einvoice/MessageExports.h"
#include "scheduler/TaskRegistry.h"
#include "transfer/TransferSlip.h"

namespace dt::scheduler {

void registerStandardTasks(TaskRegistry& registry, shell::SystemClockSetter* clock) {
  // The e-invoice exports, under the same codes whatever the MIG version.
  registry.add(QStringLiteral("INVC0401"), einvoice::INVC0401);
  registry.add(QStringLiteral("INVC0501"), einvoice::INVC0501);
  registry.add(QStringLiteral("INVC0701"), einvoice::INVC0701);
  registry.add(QStringLiteral("INVD0401"), einvoice::INVD0401);
  registry.add(QStringLiteral("INVD0501"), einvoice::INVD0501);

  // The FTP upload: registry.add(QStringLiteral("INVUPLOAD"), ...).

  // The sales slip transfer that run-now calls after its task.
  registry.setTransferSlip(
      [clock](shell::AppState& state) { transfer::TransferSlip(state, clock); });
}

}  // namespace dt::scheduler
