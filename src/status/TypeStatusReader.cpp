#include "status/TypeStatusReader.h"

#include "db/SqlText.h"
#include "logs/LogCodes.h"
#include "status/PendingRecords.h"

#include <QDir>
#include <QSet>

namespace dt::status {

namespace {

using db::sqlEscape;

// How many invoice numbers go into one "in (...)" list.
constexpr qsizetype kListChunk = 500;

int countOf(db::Connection& local, const QString& sql) {
  db::Rowset rows = local.query(sql);
  if (rows.isEmpty()) return 0;
  rows.first();
  return rows.value(0).toInt();
}

// The latest invoice-log row of the record's number and type is a refusal.
QString refusedCondition(const RecordSource& records, const QString& stno, const QString& type) {
  return QStringLiteral(
             "exists (select 1 from s_invuplog l where l.stno='%1' and l.invno=%2 and "
             "l.ssts='%3' and l.sts2='%4' and l.serial=(select max(m.serial) from s_invuplog m "
             "where m.invno=l.invno and m.stno=l.stno and m.ssts=l.ssts))")
      .arg(sqlEscape(stno), records.invoice, sqlEscape(type),
           logs::codeOf(logs::InvoiceLogStatus::Refused));
}

OldestItem itemOf(const QString& invoice, const QDateTime& date, const QString& bizno,
                  const QDateTime& now) {
  OldestItem item{invoice.trimmed(), date, buyerKindOf(bizno), {}, 0};
  item.deadline = legalDeadline(date, item.buyer);
  item.hoursLeft = hoursLeft(now, item.deadline);
  return item;
}

// Keeps the item whose deadline comes first.
void keepEarlier(std::optional<OldestItem>& oldest, const OldestItem& item) {
  if (!item.deadline.isValid()) return;
  if (!oldest || item.deadline < oldest->deadline) oldest = item;
}

// The earliest record of each buyer kind among those matching `condition`.
void findOldestDue(db::Connection& local, const RecordSource& records, const QString& condition,
                   const QDateTime& now, std::optional<OldestItem>& oldest) {
  for (const QString& kind :
       {businessBuyer(records), QStringLiteral("not (") + businessBuyer(records) + ')'}) {
    db::Rowset rows = local.query(
        QStringLiteral("select top 1 invno=%1, itemdt=%2, bizno=%3 %4 where %5 and %2 is not "
                       "null and %6 order by %2")
            .arg(records.invoice, records.date, records.bizno, records.from, condition, kind));
    if (rows.isEmpty()) continue;
    rows.first();
    keepEarlier(oldest, itemOf(rows.text(QStringLiteral("invno")),
                               rows.value(QStringLiteral("itemdt")).toDateTime(),
                               rows.text(QStringLiteral("bizno")), now));
  }
}

// The invoice number inside a message file's name (seller_invoice_time.xml).
QString invoiceNumberOf(const QString& name) {
  const QStringList parts = name.split(QLatin1Char('_'));
  return parts.size() < 2 ? QString() : parts.at(1).left(10);
}

QString quotedList(const QStringList& values) {
  QStringList quoted;
  for (const QString& v : values) quoted << QLatin1Char('\'') + sqlEscape(v) + QLatin1Char('\'');
  return quoted.join(QLatin1Char(','));
}

// File names the invoice log confirms as written, among files of these invoice numbers.
QSet<QString> confirmedNames(db::Connection& local, const QString& type,
                             const QStringList& invnos) {
  QSet<QString> names;
  for (qsizetype i = 0; i < invnos.size(); i += kListChunk) {
    db::Rowset rows = local.query(
        QStringLiteral("select filnm from s_invuplog where invno in (%1) and ssts='%2' and "
                       "sts2='%3'")
            .arg(quotedList(invnos.mid(i, kListChunk)), sqlEscape(type),
                 logs::codeOf(logs::InvoiceLogStatus::Done)));
    for (rows.first(); !rows.eof(); rows.next()) names.insert(rows.value(0).toString().trimmed());
  }
  return names;
}

// The files waiting in SRC: their number, the unconfirmed ones, and the oldest record.
void readWrittenFiles(db::Connection& local, const StatusSources& sources,
                      einvoice::MessageType type, const QDateTime& now, TypeStatus& status) {
  const QDir src(QDir(sources.eInvPath).filePath(status.type + QStringLiteral("/SRC")));
  const QStringList names = src.entryList(QDir::Files, QDir::Name);
  status.written = static_cast<int>(names.size());
  if (names.isEmpty()) return;
  QStringList invnos;
  for (const QString& name : names) invnos << invoiceNumberOf(name);
  const QSet<QString> confirmed = confirmedNames(local, status.type, invnos);
  for (const QString& name : names) {
    if (!confirmed.contains(name.left(100).trimmed())) ++status.unconfirmed;
  }
  const RecordSource records = allRecords(type, sources.stno, sources.version);
  for (qsizetype i = 0; i < invnos.size(); i += kListChunk) {
    const QString inList = records.invoice + QStringLiteral(" in (") +
                           quotedList(invnos.mid(i, kListChunk)) + QLatin1Char(')');
    findOldestDue(local, records, inList, now, status.oldest);
  }
}

}  // namespace

TypeStatus readTypeStatus(db::Connection& local, const StatusSources& sources,
                          einvoice::MessageType type, const QDateTime& now) {
  TypeStatus status;
  status.type = einvoice::typeText(type, sources.version);
  const RecordSource due = dueRecords(type, sources.stno, sources.version);
  status.due = countOf(local, QStringLiteral("select n=count(*) ") + due.from);
  if (status.due > 0) {
    status.refused =
        countOf(local, QStringLiteral("select n=count(*) ") + due.from + QStringLiteral(" where ") +
                           refusedCondition(due, sources.stno, status.type));
    findOldestDue(local, due, QStringLiteral("1=1"), now, status.oldest);
  }
  status.waiting = status.due - status.refused;
  readWrittenFiles(local, sources, type, now, status);
  return status;
}

}  // namespace dt::status
