#include "logs/InvoiceLog.h"

#include "db/DbError.h"
#include "db/SqlText.h"
#include "logs/SheetLog.h"

namespace dt::logs {

namespace {

// Statement texts of queries made per operation carry the 600 s time-out of the original.
constexpr int kQueryTimeoutSeconds = 600;

QString numberingBatch(const InvoiceLogEntry& e) {
  using db::sqlEscape;
  return QStringLiteral(
             "  declare @seq int  select @seq=isnull(max(serial),0)+1 from s_invuplog where "
             "stno='%1' and invno='%2' if @seq is null or @seq < 1 set @seq=1  insert into "
             "s_invuplog ( stno, serial, invno, salno, ssts, filnm, sts2, remak, usrid, entdt) "
             "values ('%1',@seq ,'%2','%3','%4','%5','%6','%7','DT',getdate())")
      .arg(sqlEscape(e.vStno), sqlEscape(e.vInvno), sqlEscape(e.vSalno), sqlEscape(e.ssts),
           sqlEscape(e.fnm), sqlEscape(e.sts2), sqlEscape(e.rmk));
}

}  // namespace

void insertInvUPLog(state::AppState& app, const InvoiceLogEntry& entry) {
  app.local.execute(numberingBatch(entry));
}

void reportInvUPLogFailure(state::AppState& app, const QString& vInvno) {
  logs::savesheetlog(app, vInvno, QStringLiteral("7"), QStringLiteral("新增log失敗"));
}

void saveInvUPLog(state::AppState& app, const QString& vStno, const QString& vSalno,
                  const QString& vInvno, const QString& ssts, const QString& fnm,
                  const QString& sts2, const QString& rmk) {
  try {
    insertInvUPLog(app, InvoiceLogEntry{vStno, vSalno, vInvno, ssts, fnm, sts2, rmk});
  } catch (const db::DbError&) {
    reportInvUPLogFailure(app, vInvno);
  }
}

bool chkVoidInvNO(state::AppState& app, const QString& invno, const QString& invMod,
                  const QString& filnm) {
  using db::sqlEscape;
  const QString sql =
      QStringLiteral(
          "select upcnt=count(*) from s_invuplog where invno='%1' and ssts='%2' and "
          "filnm='%3' and sts2='1'")
          .arg(sqlEscape(invno), sqlEscape(invMod), sqlEscape(filnm));
  try {
    db::Rowset rows = app.local.query(sql, {}, kQueryTimeoutSeconds);
    if (rows.isEmpty()) return false;
    return rows.value(QStringLiteral("upcnt")).toLongLong() > 0;
  } catch (const db::DbError&) {
    return false;
  }
}

}  // namespace dt::logs
