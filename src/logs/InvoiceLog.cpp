#include "logs/InvoiceLog.h"

#include "db/DbError.h"
#include "db/SqlText.h"
#include "logs/DocumentLog.h"

namespace dt::logs {

namespace {

// Queries made per operation wait up to 600 s for the server, as the program always has.
constexpr int kQueryTimeoutSeconds = 600;

}  // namespace

QString invoiceLogInsert(const InvoiceLogEntry& entry) {
  using db::sqlEscape;
  return QStringLiteral(
             "  declare @seq int  select @seq=isnull(max(serial),0)+1 from s_invuplog where "
             "stno='%1' and invno='%2' if @seq is null or @seq < 1 set @seq=1  insert into "
             "s_invuplog ( stno, serial, invno, salno, ssts, filnm, sts2, remak, usrid, entdt) "
             "values ('%1',@seq ,'%2','%3','%4','%5','%6','%7','DT',getdate())")
      .arg(sqlEscape(entry.store), sqlEscape(entry.invoiceNumber), sqlEscape(entry.saleNumber),
           sqlEscape(entry.messageType), sqlEscape(entry.fileName), codeOf(entry.status),
           sqlEscape(entry.remark));
}

void insertInvoiceLogRow(state::AppState& app, const InvoiceLogEntry& entry) {
  app.local.execute(invoiceLogInsert(entry));
}

void reportInvoiceLogFailure(state::AppState& app, const QString& invoiceNumber) {
  writeDocumentLog(app, invoiceNumber, DocumentEvent::InvoiceLogFailed,
                   QStringLiteral("新增log失敗"));
}

void addInvoiceLogRow(state::AppState& app, const InvoiceLogEntry& entry) {
  try {
    insertInvoiceLogRow(app, entry);
  } catch (const db::DbError&) {
    reportInvoiceLogFailure(app, entry.invoiceNumber);
  }
}

bool fileHasWrittenRow(state::AppState& app, const QString& invoiceNumber,
                       const QString& messageType, const QString& fileName) {
  using db::sqlEscape;
  const QString sql =
      QStringLiteral(
          "select upcnt=count(*) from s_invuplog where invno='%1' and ssts='%2' and "
          "filnm='%3' and sts2='%4'")
          .arg(sqlEscape(invoiceNumber), sqlEscape(messageType), sqlEscape(fileName),
               codeOf(InvoiceLogStatus::Done));
  db::Rowset rows = app.local.query(sql, {}, kQueryTimeoutSeconds);
  if (rows.isEmpty()) return false;
  return rows.value(QStringLiteral("upcnt")).toLongLong() > 0;
}

bool isFileConfirmedByWrittenRow(state::AppState& app, const QString& invoiceNumber,
                                 const QString& messageType, const QString& fileName) {
  try {
    return fileHasWrittenRow(app, invoiceNumber, messageType, fileName);
  } catch (const db::DbError&) {
    return false;
  }
}

}  // namespace dt::logs
