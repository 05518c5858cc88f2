#include "einvoice/ExportStatements.h"
#include "einvoice/ExportSteps.h"

namespace dt::einvoice {

void checkDueMessages(state::AppState& app, MessageType type, ExportObserver& observer) {
  ExportRun(app, type, &observer)
      .run(exportSelection(type),
           isAllowance(type) ? allowanceExportSteps(type) : invoiceExportSteps(type));
}

}  // namespace dt::einvoice
