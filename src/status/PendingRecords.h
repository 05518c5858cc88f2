#pragma once

#include "einvoice/MessageType.h"

#include <QString>

namespace dt::status {

// Rows of one message type and the expressions of each row's invoice number, its own date
// (the day of issue, or the cancellation's, void's or allowance's date) and its buyer's
// identifier, for a "select ... <from> where ..." over them.
struct RecordSource {
  QString from;
  QString invoice;
  QString date;
  QString bizno;
};

// The records the export would select now: its own selection as a derived table, so the
// status and the export can never disagree on what is due. `stno` and `version` name the
// invoice log's rows a due invoice may have: an invoice made due again by its void counts
// from the moment the void was written, not from its day of issue.
RecordSource dueRecords(einvoice::MessageType type, const QString& stno,
                        einvoice::MigVersion version);

// Every record of the type in the point-of-sale tables, written or not (to date the
// messages waiting in SRC by their invoice numbers).
RecordSource allRecords(einvoice::MessageType type, const QString& stno,
                        einvoice::MigVersion version);

// The condition that the buyer of a record is a business (not a consumer).
QString businessBuyer(const RecordSource& records);

}  // namespace dt::status
