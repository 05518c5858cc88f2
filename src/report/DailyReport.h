#pragma once

#include "db/Connection.h"
#include "einvoice/MessageType.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The daily reconciliation: what the point-of-sale tables hold of one day against what the
// invoice log says became of it.
namespace dt::report {

// One message type's records of the day. Every record is counted once in uploaded, refused
// or waiting; written counts those with a message (uploaded ones included).
struct TypeCounts {
  QString type{};    // "C0401" ... or "F0401" ...
  int pos = 0;       // records of the day in the point-of-sale tables
  int written = 0;   // of them, with a written message
  int uploaded = 0;  // of them, sent to the service centre
  int refused = 0;   // of them, not sent, whose last log row of the type is a refusal
  int waiting = 0;   // the rest: not yet written, or written and not yet sent
  // The records that have not reached the service centre.
  int difference() const { return pos - uploaded; }
};

struct DailyReport {
  QDate day{};
  QList<TypeCounts> types{};          // in the order of the message types
  QStringList duplicates{};           // invoice numbers of the day found on more than one invoice
  QMap<QString, QStringList> gaps{};  // machine -> numbers skipped in its run of the day

  // Something no later run will mend by itself: a refused record, an invoice number used
  // twice, a number skipped. Records still waiting are not: the export and the upload
  // take them at their next runs, and the status watches their deadlines.
  bool needsAttention() const;
};

// The day a report is made for when none is named: the day before `now`.
QDate defaultReportDay(const QDateTime& now);

// Reads the day's report from the store database behind `local` for the types of
// `version`. Raises the database error.
DailyReport readDailyReport(db::Connection& local, einvoice::MigVersion version, QDate day);

}  // namespace dt::report
