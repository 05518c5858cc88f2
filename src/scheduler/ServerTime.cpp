/*
 * Reads the local database server's clock and its week day with one query each, and throws a
 * DbError when a query returns no row.
 */
#include "scheduler/ServerTime.h"

#include "db/DbError.h"

namespace dt::scheduler {

QDateTime hcGetDBTime(db::Connection& conn) {
  db::Rowset r = conn.query(QStringLiteral("select GetDate() as CurTime "));
  if (r.isEmpty()) throw db::DbError(QStringLiteral("伺服器時間查無資料"));
  return r.value(QStringLiteral("CurTime")).toDateTime();
}

int hcGetWeek(db::Connection& conn) {
  // Under SQL Server's default first day, Sunday is weekday 1, so subtracting one gives 0 for
  // Sunday through 6 for Saturday.
  db::Rowset r = conn.query(QStringLiteral("select datepart(weekday,getdate())- 1 as Week "));
  if (r.isEmpty()) throw db::DbError(QStringLiteral("伺服器星期查無資料"));
  return r.value(QStringLiteral("Week")).toInt();
}

}  // namespace dt::scheduler
