#include "einvoice/ExportStatements.h"
#include "einvoice/ExportSteps.h"

namespace dt::einvoice {

void checkDueMessages(state::AppState& app, MessageType type, ExportObserver& observer) {
  const bool allowance = type == MessageType::D0401 || type == MessageType::D0501;
  ExportRun(app, type, &observer)
      .run(exportSelection(type),
           allowance ? allowanceExportSteps(type) : invoiceExportSteps(type));
}

}  // namespace dt::einvoice
