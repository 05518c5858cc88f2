#pragma once

#include "einvoice/ExportObserver.h"
#include "einvoice/ExportRun.h"
#include "einvoice/MessageType.h"

namespace dt::state {
class AppState;
}

namespace dt::einvoice {

// The record steps of the invoice messages (C0401, C0501, C0701) and of the allowance
// messages (D0401, D0501), as their exports walk them.
ExportRun::RecordSteps invoiceExportSteps(MessageType type);
ExportRun::RecordSteps allowanceExportSteps(MessageType type);

// The export of `type` as a check run: the same selection, documents and checks, every
// problem told to `observer`, and no file, mark or log row written. With the local
// connection closed it raises DbError, as the export does.
void checkDueMessages(state::AppState& app, MessageType type, ExportObserver& observer);

}  // namespace dt::einvoice
