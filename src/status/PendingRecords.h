#pragma once

#include "einvoice/MessageType.h"

#include <QString>

namespace dt::status {

// Where the records of one message type live in the point-of-sale tables: the tables,
// the condition of a record the export would select now, and the expressions of its
// invoice number, its own date and its buyer's identifier. The conditions are those of the
// export's selection.
struct PendingRecords {
  QString from;
  QString due;
  QString invoice;
  QString date;
  QString bizno;
};

PendingRecords pendingRecords(einvoice::MessageType type);

// The condition that the buyer of a record is a business (not a consumer).
QString businessBuyer(const PendingRecords& records);

}  // namespace dt::status
