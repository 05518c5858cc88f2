#include "logs/TaskFailures.h"

#include "logs/LogCodes.h"

#include <QMap>

namespace dt::logs {

namespace {

// The invoice-log rows beyond a mark; the columns the failures and the counts need.
db::Rowset invoiceRowsSince(db::Connection& local, const QString& stno, const LogMark& mark) {
  db::Rowset rows = local.query(
      QStringLiteral("select invno, serial, salno, ssts, sts2, remak from s_invuplog where "
                     "stno=? and entdt>=? order by entdt, invno, serial"),
      {stno, mark.invoiceSince});
  // Keeps only the rows the mark did not already see.
  db::ResultSet kept;
  kept.columns = rows.columnNames();
  const int invno = rows.columnIndex(QStringLiteral("invno"));
  const int serial = rows.columnIndex(QStringLiteral("serial"));
  for (const QVariantList& row : rows.data().rows) {
    const QString key =
        row.at(invno).toString().trimmed() + QLatin1Char('/') + row.at(serial).toString();
    if (!mark.invoiceRowsAtMark.contains(key)) kept.rows.push_back(row);
  }
  return db::Rowset(std::move(kept));
}

bool isErrorKind(const QString& dir) {
  return dir == codeOf(DocumentEvent::InvoiceLogFailed) ||
         dir == codeOf(DocumentEvent::UploadProblem) || dir == codeOf(DocumentEvent::Error);
}

QList<LoggedFailure> documentFailuresSince(db::Connection& local, const QString& stno,
                                           const LogMark& mark) {
  db::Rowset rows = local.query(
      QStringLiteral("select sheet, dir, remark from s_dtlog3 where stno=? and serial>? order by "
                     "serial"),
      {stno, mark.documentSerial});
  QList<LoggedFailure> failures;
  for (rows.first(); !rows.eof(); rows.next()) {
    const QString dir = rows.text(QStringLiteral("dir")).trimmed();
    if (!isErrorKind(dir)) continue;
    failures.append({LoggedFailure::Source::DocumentLog, dir,
                     rows.text(QStringLiteral("sheet")).trimmed(),
                     rows.text(QStringLiteral("remark")).trimmed()});
  }
  return failures;
}

}  // namespace

QString LoggedFailure::line() const {
  const QString table = source == Source::DocumentLog ? QStringLiteral("s_dtlog3 dir")
                                                      : QStringLiteral("s_invuplog sts2");
  return QStringLiteral("%1 %2, %3: %4").arg(table, code, subject, remark);
}

LogMark markLogs(db::Connection& local, const QString& stno) {
  LogMark mark;
  db::Rowset serial = local.query(
      QStringLiteral("select isnull(max(serial),0) as top from s_dtlog3 where stno=?"), {stno});
  serial.first();
  if (!serial.eof()) mark.documentSerial = serial.value(QStringLiteral("top")).toInt();
  db::Rowset now = local.query(QStringLiteral("select getdate() as now"));
  now.first();
  mark.invoiceSince = now.value(QStringLiteral("now")).toDateTime();
  db::Rowset seen = invoiceRowsSince(local, stno, mark);
  for (seen.first(); !seen.eof(); seen.next()) {
    mark.invoiceRowsAtMark.append(seen.text(QStringLiteral("invno")).trimmed() + QLatin1Char('/') +
                                  seen.text(QStringLiteral("serial")));
  }
  return mark;
}

QList<LoggedFailure> failuresSince(db::Connection& local, const QString& stno,
                                   const LogMark& mark) {
  QList<LoggedFailure> failures = documentFailuresSince(local, stno, mark);
  db::Rowset rows = invoiceRowsSince(local, stno, mark);
  for (rows.first(); !rows.eof(); rows.next()) {
    if (rows.text(QStringLiteral("sts2")).trimmed() != codeOf(InvoiceLogStatus::Failed)) continue;
    failures.append({LoggedFailure::Source::InvoiceLog, codeOf(InvoiceLogStatus::Failed),
                     rows.text(QStringLiteral("ssts")).trimmed() + QLatin1Char(' ') +
                         rows.text(QStringLiteral("invno")).trimmed(),
                     rows.text(QStringLiteral("remak")).trimmed()});
  }
  return failures;
}

QList<InvoiceLogCounts> invoiceLogCountsSince(db::Connection& local, const QString& stno,
                                              const LogMark& mark) {
  QMap<QString, InvoiceLogCounts> byType;
  db::Rowset rows = invoiceRowsSince(local, stno, mark);
  for (rows.first(); !rows.eof(); rows.next()) {
    const QString type = rows.text(QStringLiteral("ssts")).trimmed();
    const QString status = rows.text(QStringLiteral("sts2")).trimmed();
    const bool byUpload = rows.text(QStringLiteral("salno")).trimmed() == QLatin1String("upload");
    InvoiceLogCounts& counts = byType[type];
    counts.messageType = type;
    if (status == codeOf(InvoiceLogStatus::Done)) {
      ++(byUpload ? counts.sent : counts.written);
    } else if (status == codeOf(InvoiceLogStatus::Refused)) {
      ++counts.refused;
    } else if (status == codeOf(InvoiceLogStatus::Failed)) {
      ++counts.failed;
    }
  }
  return byType.values();
}

}  // namespace dt::logs
