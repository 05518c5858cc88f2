#include "report/DailyReport.h"

#include "logs/LogCodes.h"
#include "report/InvoiceGaps.h"

#include <QHash>

namespace dt::report {

namespace {

using einvoice::MessageType;

constexpr int kQueryTimeoutSeconds = 600;

// The invoice number of every record of the day of `type`, with its machine for the
// invoices; each pair of parameters is the day's start and the next day's start.
struct DaySelection {
  QString sql;
  int dayParameterPairs = 1;
};

DaySelection daySelection(MessageType type, einvoice::MigVersion version) {
  switch (type) {
    case MessageType::C0401:
      return {QStringLiteral(
          "select a.invno, macid=isnull(b.macid, d.macid) from P_INVDTL a left join (select "
          "stno,salno,macid from p_salsth) b on a.stno=b.stno and a.salno=b.salno left join "
          "(select stno,salno,macid from p_saldeh) d on a.stno=d.stno and a.salno=d.salno "
          "where a.RADM is not null and a.invdt>=? and a.invdt<?")};
    case MessageType::C0501:
      return {QStringLiteral(
          "select a.invno from P_INVDTL a inner join (select stno,salno,retdt from p_saldeh) b "
          "on a.stno=b.stno and a.salno=b.salno where a.void=1 and a.RADM is not null and "
          "b.retdt>=? and b.retdt<?")};
    case MessageType::C0701:
      // The void's own mark clears ReupDT: the voids already written that day are known
      // only by their written-rows.
      return {
          QStringLiteral("select invno from P_INVDTL where RADM is not null and ReupDT>=? "
                         "and ReupDT<? union select invno from s_invuplog where ssts='%1' "
                         "and sts2='%2' and salno<>'upload' and entdt>=? and entdt<?")
              .arg(einvoice::typeText(type, version), logs::codeOf(logs::InvoiceLogStatus::Done)),
          2};
    case MessageType::D0401:
      return {QStringLiteral(
          "select invno from m_retsh where dctp='2' and ISNULL(invno,'')<>'' and confm2=1 and "
          "retdt>=? and retdt<?")};
    case MessageType::D0501:
      return {QStringLiteral(
          "select invno from m_retsh where dctp='2' and ISNULL(invno,'')<>'' and confm2=1 and "
          "iscal=1 and caldt>=? and caldt<?")};
  }
  return {};
}

// What the invoice log says of one record of one type.
struct LoggedRecord {
  bool written = false;
  bool uploaded = false;
  int lastSerial = -1;
  bool lastRefused = false;
};

// type -> invoice number -> what the log holds of it since the day began (a record of the
// day is logged on that day or later).
using LogIndex = QHash<QString, QHash<QString, LoggedRecord>>;

LogIndex readLog(db::Connection& local, const QDateTime& since) {
  db::Rowset rows = local.query(
      QStringLiteral("select invno, serial, salno, ssts, sts2 from s_invuplog where entdt>=?"),
      {since}, kQueryTimeoutSeconds);
  LogIndex index;
  for (rows.first(); !rows.eof(); rows.next()) {
    LoggedRecord& record = index[rows.text(QStringLiteral("ssts")).trimmed()]
                                [rows.text(QStringLiteral("invno")).trimmed()];
    const QString status = rows.text(QStringLiteral("sts2")).trimmed();
    const bool byUpload = rows.text(QStringLiteral("salno")).trimmed() == QLatin1String("upload");
    if (status == logs::codeOf(logs::InvoiceLogStatus::Done))
      (byUpload ? record.uploaded : record.written) = true;
    const int serial = rows.value(QStringLiteral("serial")).toInt();
    if (serial > record.lastSerial) {
      record.lastSerial = serial;
      record.lastRefused = status == logs::codeOf(logs::InvoiceLogStatus::Refused);
    }
  }
  return index;
}

TypeCounts countType(const QString& type, const QStringList& records,
                     const QHash<QString, LoggedRecord>& log) {
  TypeCounts counts{.type = type, .pos = static_cast<int>(records.size())};
  for (const QString& invno : records) {
    const LoggedRecord record = log.value(invno);
    if (record.written || record.uploaded) ++counts.written;
    if (record.uploaded) {
      ++counts.uploaded;
    } else if (record.lastRefused) {
      ++counts.refused;
    } else {
      ++counts.waiting;
    }
  }
  return counts;
}

// Invoice numbers of the day that more than one invoice of the table carries, whatever the
// day of the others.
QStringList duplicatesOf(db::Connection& local, const QDateTime& start, const QDateTime& end) {
  db::Rowset rows = local.query(
      QStringLiteral("select invno from P_INVDTL where RADM is not null and invno in (select "
                     "invno from P_INVDTL where RADM is not null and invdt>=? and invdt<?) "
                     "group by invno having count(*)>1 order by invno"),
      {start, end}, kQueryTimeoutSeconds);
  QStringList duplicates;
  for (rows.first(); !rows.eof(); rows.next()) {
    duplicates << rows.text(QStringLiteral("invno")).trimmed();
  }
  return duplicates;
}

}  // namespace

bool DailyReport::needsAttention() const {
  if (!duplicates.isEmpty() || !gaps.isEmpty()) return true;
  for (const TypeCounts& counts : types) {
    if (counts.refused != 0) return true;
  }
  return false;
}

QDate defaultReportDay(const QDateTime& now) { return now.date().addDays(-1); }

DailyReport readDailyReport(db::Connection& local, einvoice::MigVersion version, QDate day) {
  const QDateTime start(day, QTime(0, 0));
  const QDateTime end(day.addDays(1), QTime(0, 0));
  const LogIndex log = readLog(local, start);
  DailyReport report{.day = day};
  QList<IssuedInvoice> issued;
  for (MessageType type : einvoice::kAllMessageTypes) {
    const QString name = einvoice::typeText(type, version);
    const DaySelection selection = daySelection(type, version);
    QVariantList days;
    for (int i = 0; i < selection.dayParameterPairs; ++i) days << start << end;
    db::Rowset rows = local.query(selection.sql, days, kQueryTimeoutSeconds);
    QStringList records;
    for (rows.first(); !rows.eof(); rows.next()) {
      records << rows.text(QStringLiteral("invno")).trimmed();
      if (type == MessageType::C0401) {
        issued.append({rows.text(QStringLiteral("macid")), records.last()});
      }
    }
    report.types.append(countType(name, records, log.value(name)));
  }
  report.duplicates = duplicatesOf(local, start, end);
  report.gaps = invoiceGaps(issued);
  return report;
}

}  // namespace dt::report
