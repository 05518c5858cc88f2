#include "clock/ServerClock.h"

#include "db/DbError.h"

#include <QTimeZone>

namespace dt::clock {

QDateTime serverDateTime(const QVariant& value) {
  if (value.typeId() == QMetaType::QDateTime) return value.toDateTime();
  QString text = value.toString().trimmed();
  text.replace(QLatin1Char('/'), QLatin1Char('-'));
  for (const char* format :
       {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss.zzz",
        "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm"}) {
    const QDateTime parsed = QDateTime::fromString(text, QString::fromLatin1(format));
    if (parsed.isValid()) return parsed;
  }
  return QDateTime();
}

QDateTime serverDateTime(const db::Rowset& rows, const QString& column) {
  const QVariant value = rows.value(column);
  const QDateTime time = serverDateTime(value);
  if (!time.isValid()) {
    throw db::DbError(QStringLiteral("伺服器時間無法辨識: %1").arg(value.toString()));
  }
  return time;
}

QDateTime readServerTime(const QueryRunner& run) {
  return serverDateTime(run(QStringLiteral("select GetDate() as CurTime ")),
                        QStringLiteral("CurTime"));
}

QDateTime readServerTime(db::Connection& connection) {
  return readServerTime([&connection](const QString& sql) { return connection.query(sql); });
}

int readServerWeekDay(const QueryRunner& run) {
  const db::Rowset rows = run(QStringLiteral("select datepart(weekday,getdate())- 1 as Week "));
  const QVariant value = rows.value(QStringLiteral("Week"));
  bool ok = false;
  const int week = value.toString().trimmed().toInt(&ok);
  if (!ok) throw db::DbError(QStringLiteral("星期數值無法辨識: %1").arg(value.toString()));
  return week;
}

int readServerWeekDay(db::Connection& connection) {
  return readServerWeekDay([&connection](const QString& sql) { return connection.query(sql); });
}

SystemTime systemTimeFor(const QDateTime& serverTime, int biasMinutes) {
  // The server's wall-clock time is moved by the bias as plain calendar arithmetic; no
  // zone rule of this computer may shift it on the way.
  const QDateTime wall(serverTime.date(), serverTime.time(), QTimeZone::utc());
  const QDateTime u = wall.addSecs(static_cast<qint64>(biasMinutes) * 60);
  SystemTime t;
  t.year = u.date().year();
  t.month = u.date().month();
  t.day = u.date().day();
  t.hour = u.time().hour();
  t.minute = u.time().minute();
  t.second = u.time().second();
  t.dayOfWeek = 0;
  t.milliseconds = 0;
  return t;
}

void setComputerClock(const QDateTime& serverTime, SystemClockSetter& setter, bool setClock) {
  if (!setClock || !serverTime.isValid()) return;
  setter.setSystemTime(systemTimeFor(serverTime, setter.baseBiasMinutes()));
}

}  // namespace dt::clock
