/*
 * Answers the scheduler's statements from the server's fields. The constructor makes the server
 * strict and installs one script that matches four statement shapes and returns std::nullopt for
 * any other text, which leaves it to the strict base. The schedule query and getdate() can be made
 * to throw. Liveness inserts record the task code they name, unless that code is set to fail.
 * addRow builds the schedule result set one row at a time, creating its columns on first use.
 */
#include "support/ScheduleServer.h"

#include "db/DbError.h"

#include <QRegularExpression>

namespace dt::test {

namespace {

// Builds one result set with one column and one row, which is the shape a scalar select returns.
db::BatchResult oneValue(const QString& column, const QVariant& value) {
  db::ResultSet rs;
  rs.columns << column;
  rs.rows.push_back({value});
  db::BatchResult result;
  result.resultSets.push_back(rs);
  return result;
}

}  // namespace

ScheduleServer::ScheduleServer() {
  strict = true;
  scripts.push_back([this](const QString& sql) { return answer(sql); });
}

std::optional<db::BatchResult> ScheduleServer::answer(const QString& sql) {
  // Matched by prefix, so any filter after the table name still returns the whole planted
  // schedule.
  if (sql.startsWith(QLatin1String("select * from m_sysauto2"))) {
    if (failSchedule) throw db::DbError(QStringLiteral("[FAKE] conversion failed"));
    db::BatchResult result;
    result.resultSets.push_back(schedule);
    return result;
  }
  if (sql == QLatin1String("select GetDate() as CurTime ")) {
    if (failClock) throw db::DbError(QStringLiteral("[FAKE] no clock"));
    return oneValue(QStringLiteral("CurTime"), clock);
  }
  if (sql == QLatin1String("select datepart(weekday,getdate())- 1 as Week ")) {
    // Qt numbers Monday 1 to Sunday 7, and the modulo turns Sunday into 0, giving 0 to 6 from
    // Sunday. Friday 2017-02-03 therefore answers 5.
    return oneValue(QStringLiteral("Week"), clock.date().dayOfWeek() % 7);
  }
  if (sql.startsWith(QLatin1String("insert into s_dtLive"))) {
    // The task code is the quoted text right after getdate(), so "getdate(),'DT01','app'" yields
    // DT01; when nothing matches, the captured code is empty.
    static const QRegularExpression code(QStringLiteral("getdate\\(\\),'(.*)','app'"));
    const QString c = code.match(sql).captured(1);
    if (!failLivenessFor.isEmpty() && c == failLivenessFor) {
      throw db::DbError(QStringLiteral("[FAKE] String or binary data would be truncated."));
    }
    livenessCodes << c;
    db::BatchResult result;
    result.rowsAffected = 1;
    return result;
  }
  return std::nullopt;
}

void ScheduleServer::addRow(const QString& prgnm, const QString& btime, const QString& etime,
                            const QString& act, const QString& w) {
  if (schedule.columns.isEmpty()) {
    schedule.columns =
        QStringList{QStringLiteral("macid"), QStringLiteral("stno"),  QStringLiteral("prgnm"),
                    QStringLiteral("seq"),   QStringLiteral("btime"), QStringLiteral("etime"),
                    QStringLiteral("act")};
    for (int d = 0; d < 7; ++d) schedule.columns << QStringLiteral("w%1").arg(d);
  }
  // seq numbers rows from 1 in the order they are added.
  const int seq = static_cast<int>(schedule.rows.size()) + 1;
  // The task name is padded with spaces to 30 characters; a longer name is kept whole.
  QVariantList row{QStringLiteral("01"),
                   QStringLiteral("S001"),
                   prgnm.leftJustified(30),
                   seq,
                   btime,
                   etime,
                   act};
  for (int d = 0; d < 7; ++d) {
    // For each of the seven flags, '1' gives true, '0' gives false, and any other character or a
    // missing position gives a null value; for example, w "10" gives true, false and then five
    // nulls.
    const QChar f = d < w.size() ? w.at(d) : QLatin1Char(' ');
    row << (f == QLatin1Char('1')   ? QVariant(true)
            : f == QLatin1Char('0') ? QVariant(false)
                                    : QVariant());
  }
  schedule.rows.push_back(row);
}

}  // namespace dt::test
