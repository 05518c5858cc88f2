#pragma once

#include "einvoice/MessageType.h"

#include <QString>

namespace dt::state {
class AppState;
}

// The five export routines, one per task code. Each exports every record due at this
// moment into its type's SRC directory under eInvPath, marks it and logs it (see ExportRun
// for what they share). `taskCode` is the task code the runner passes; the routines do not use
// it. With the local connection closed a routine raises DbError before it touches
// anything; the main selection's own error passes to the caller as well.
namespace dt::einvoice {

// C0401 (F0401 under MIG 4.1): invoices issued and not yet written.
void exportInvoices(state::AppState& app, const QString& taskCode);
// C0501 (F0501): cancelled invoices whose cancellation is not yet written.
void exportCancellations(state::AppState& app, const QString& taskCode);
// C0701 (F0701): invoices to be voided; the mark makes them due for C0401 again.
void exportVoids(state::AppState& app, const QString& taskCode);
// D0401 (G0401): confirmed allowances of invoices whose C0401 is written.
void exportAllowances(state::AppState& app, const QString& taskCode);
// D0501 (G0501): cancelled allowances whose D0401 is written.
void exportAllowanceCancellations(state::AppState& app, const QString& taskCode);

// The routine above that exports `type`.
using ExportRoutine = void (*)(state::AppState& app, const QString& taskCode);
ExportRoutine exportRoutine(MessageType type);

}  // namespace dt::einvoice
