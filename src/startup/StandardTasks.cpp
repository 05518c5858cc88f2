#include "startup/StandardTasks.h"

#include "einvoice/MessageExports.h"
#include "scheduler/TaskRegistry.h"
#include "transfer/TransferSlip.h"
#include "upload/UploadTask.h"

#include <memory>

namespace dt::startup {

void registerStandardTasks(scheduler::TaskRegistry& registry, clock::SystemClockSetter* clock) {
  // The e-invoice exports, under the same codes whatever the MIG version.
  registry.add(QStringLiteral("INVC0401"), einvoice::exportInvoices);
  registry.add(QStringLiteral("INVC0501"), einvoice::exportCancellations);
  registry.add(QStringLiteral("INVC0701"), einvoice::exportVoids);
  registry.add(QStringLiteral("INVD0401"), einvoice::exportAllowances);
  registry.add(QStringLiteral("INVD0501"), einvoice::exportAllowanceCancellations);

  // The FTP upload. Its client outlives a run, so that the next run can close a connection
  // that an earlier one left open; it lives as long as this registration.
  auto upload = std::make_shared<upload::InvoiceUpload>();
  registry.add(
      QStringLiteral("INVUPLOAD"),
      [upload](state::AppState& app, const QString& taskCode) { upload->run(app, taskCode); });

  // The sales slip transfer that run-now calls after its task.
  registry.setTransfer(
      [clock](state::AppState& state) { transfer::transferRequestedSlip(state, clock); });
}

}  // namespace dt::startup
