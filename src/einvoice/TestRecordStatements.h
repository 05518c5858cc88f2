#pragma once

#include "einvoice/MessageType.h"

#include <QString>

// The statements that make test records for the exports from an invoice already issued:
// a void request for C0701, an allowance made from the invoice's sale for D0401 (a batch of
// three statements), and the cancellation of that allowance for D0501.
namespace dt::einvoice {

// Whether `type` has a test record.
bool hasTestRecord(MessageType type);

// The statement of the test record of `type` for the invoice `invno` (quoted: it stays
// data); empty for a type without one.
QString testRecordStatement(MessageType type, const QString& invno);

}  // namespace dt::einvoice
