#include "startup/StandardTasks.h"

#include "einvoice/MessageExports.h"
#include "report/DailyReportFile.h"
#include "scheduler/TaskCodes.h"
#include "scheduler/TaskRegistry.h"
#include "transfer/TransferSlip.h"
#include "upload/UploadTask.h"

#include <memory>

namespace dt::startup {

void registerStandardTasks(scheduler::TaskRegistry& registry, clock::SystemClockSetter* clock) {
  // The FTP upload. Its client outlives a run, so that the next run can close a connection
  // that an earlier one left open; it lives as long as this registration.
  auto upload = std::make_shared<upload::InvoiceUpload>();
  for (const scheduler::StandardTask& task : scheduler::kStandardTasks) {
    if (task.exports) {
      // The e-invoice exports, under the same codes whatever the MIG version.
      registry.add(task.codeText(), einvoice::exportRoutine(*task.exports));
    } else {
      registry.add(task.codeText(), [upload](state::AppState& app, const QString& taskCode) {
        upload->run(app, taskCode);
      });
    }
  }

  // The sales slip transfer that run-now calls after its task.
  registry.setTransfer(
      [clock](state::AppState& state) { transfer::transferRequestedSlip(state, clock); });

  // Yesterday's reconciliation, written by the first runner tick of each day.
  registry.setDailyWork([](state::AppState& state) { report::writeDueDailyReport(state); });
}

}  // namespace dt::startup
