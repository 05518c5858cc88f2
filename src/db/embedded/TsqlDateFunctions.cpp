#include "db/embedded/TsqlDateFunctions.h"

#include "db/DbError.h"
#include "db/embedded/DateTimeText.h"
#include "db/embedded/FunctionSupport.h"

#include <QHash>
#include <cmath>

namespace dt::db::embedded {

namespace {

// SQL Server with its default DATEFIRST 7: Sunday is day 1.
int weekday(const QDate& date) { return date.dayOfWeek() % 7 + 1; }

// Date arithmetic is calendar arithmetic: no time zone may move the clock.
QDateTime naive(const QDateTime& value) { return QDateTime(value.date(), value.time(), Qt::UTC); }

bool readDate(sqlite3_context* ctx, sqlite3_value* value, QDateTime& out) {
  const auto when = valueDateTime(value);
  if (!when) {
    resultError(ctx, 241,
                QStringLiteral(
                    "Conversion failed when converting date and/or time from character string."));
    return false;
  }
  out = naive(*when);
  return true;
}

void dateaddFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[1]) == SQLITE_NULL || sqlite3_value_type(argv[2]) == SQLITE_NULL) {
    return sqlite3_result_null(ctx);
  }
  QDateTime when;
  if (!readDate(ctx, argv[2], when)) return;
  const QString part = valueText(argv[0]);
  const qint64 n = static_cast<qint64>(std::trunc(sqlite3_value_double(argv[1])));
  QDateTime result;
  if (part == QLatin1String("year"))
    result = when.addYears(static_cast<int>(n));
  else if (part == QLatin1String("quarter"))
    result = when.addMonths(static_cast<int>(n * 3));
  else if (part == QLatin1String("month"))
    result = when.addMonths(static_cast<int>(n));
  else if (part == QLatin1String("week"))
    result = when.addDays(n * 7);
  else if (part == QLatin1String("hour"))
    result = when.addSecs(n * 3600);
  else if (part == QLatin1String("minute"))
    result = when.addSecs(n * 60);
  else if (part == QLatin1String("second"))
    result = when.addSecs(n);
  else if (part == QLatin1String("millisecond"))
    result = when.addMSecs(n);
  else
    result = when.addDays(n);  // day, dayofyear, weekday
  resultText(ctx, DateTimeText::formatUtf8(result));
}

qint64 partOf(const QString& part, const QDateTime& when) {
  const QDate d = when.date();
  const QTime t = when.time();
  if (part == QLatin1String("year")) return d.year();
  if (part == QLatin1String("quarter")) return (d.month() - 1) / 3 + 1;
  if (part == QLatin1String("month")) return d.month();
  if (part == QLatin1String("dayofyear")) return d.dayOfYear();
  if (part == QLatin1String("day")) return d.day();
  if (part == QLatin1String("weekday")) return weekday(d);
  if (part == QLatin1String("week")) {
    const int firstWeekday = weekday(QDate(d.year(), 1, 1));
    return (d.dayOfYear() - 1 + firstWeekday - 1) / 7 + 1;
  }
  if (part == QLatin1String("hour")) return t.hour();
  if (part == QLatin1String("minute")) return t.minute();
  if (part == QLatin1String("second")) return t.second();
  return t.msec();
}

void datepartFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[1]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  QDateTime when;
  if (!readDate(ctx, argv[1], when)) return;
  sqlite3_result_int64(ctx, partOf(valueText(argv[0]), when));
}

qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// DATEDIFF counts the boundaries of the part crossed between the two values.
qint64 difference(const QString& part, const QDateTime& a, const QDateTime& b) {
  const qint64 days = a.date().daysTo(b.date());
  const qint64 msA = a.time().msecsSinceStartOfDay();
  const qint64 msB = b.time().msecsSinceStartOfDay();
  if (part == QLatin1String("year")) return b.date().year() - a.date().year();
  if (part == QLatin1String("quarter")) {
    return (b.date().year() - a.date().year()) * 4 + (b.date().month() - 1) / 3 -
           (a.date().month() - 1) / 3;
  }
  if (part == QLatin1String("month")) {
    return (b.date().year() - a.date().year()) * 12 + b.date().month() - a.date().month();
  }
  if (part == QLatin1String("week")) {
    const QDate sundayA = a.date().addDays(1 - weekday(a.date()));
    const QDate sundayB = b.date().addDays(1 - weekday(b.date()));
    return sundayA.daysTo(sundayB) / 7;
  }
  if (part == QLatin1String("hour"))
    return days * 24 + floorDiv(msB, 3600000) - floorDiv(msA, 3600000);
  if (part == QLatin1String("minute"))
    return days * 1440 + floorDiv(msB, 60000) - floorDiv(msA, 60000);
  if (part == QLatin1String("second"))
    return days * 86400 + floorDiv(msB, 1000) - floorDiv(msA, 1000);
  if (part == QLatin1String("millisecond")) return days * 86400000 + msB - msA;
  return days;
}

void datediffFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[1]) == SQLITE_NULL || sqlite3_value_type(argv[2]) == SQLITE_NULL) {
    return sqlite3_result_null(ctx);
  }
  QDateTime a;
  QDateTime b;
  if (!readDate(ctx, argv[1], a) || !readDate(ctx, argv[2], b)) return;
  sqlite3_result_int64(ctx, difference(valueText(argv[0]), a, b));
}

}  // namespace

QString TsqlDateFunctions::canonicalPart(const QString& written) {
  static const QHash<QString, QString> parts = {
      {QStringLiteral("year"), QStringLiteral("year")},
      {QStringLiteral("yy"), QStringLiteral("year")},
      {QStringLiteral("yyyy"), QStringLiteral("year")},
      {QStringLiteral("quarter"), QStringLiteral("quarter")},
      {QStringLiteral("qq"), QStringLiteral("quarter")},
      {QStringLiteral("q"), QStringLiteral("quarter")},
      {QStringLiteral("month"), QStringLiteral("month")},
      {QStringLiteral("mm"), QStringLiteral("month")},
      {QStringLiteral("m"), QStringLiteral("month")},
      {QStringLiteral("dayofyear"), QStringLiteral("dayofyear")},
      {QStringLiteral("dy"), QStringLiteral("dayofyear")},
      {QStringLiteral("y"), QStringLiteral("dayofyear")},
      {QStringLiteral("day"), QStringLiteral("day")},
      {QStringLiteral("dd"), QStringLiteral("day")},
      {QStringLiteral("d"), QStringLiteral("day")},
      {QStringLiteral("week"), QStringLiteral("week")},
      {QStringLiteral("wk"), QStringLiteral("week")},
      {QStringLiteral("ww"), QStringLiteral("week")},
      {QStringLiteral("weekday"), QStringLiteral("weekday")},
      {QStringLiteral("dw"), QStringLiteral("weekday")},
      {QStringLiteral("w"), QStringLiteral("weekday")},
      {QStringLiteral("hour"), QStringLiteral("hour")},
      {QStringLiteral("hh"), QStringLiteral("hour")},
      {QStringLiteral("minute"), QStringLiteral("minute")},
      {QStringLiteral("mi"), QStringLiteral("minute")},
      {QStringLiteral("n"), QStringLiteral("minute")},
      {QStringLiteral("second"), QStringLiteral("second")},
      {QStringLiteral("ss"), QStringLiteral("second")},
      {QStringLiteral("s"), QStringLiteral("second")},
      {QStringLiteral("millisecond"), QStringLiteral("millisecond")},
      {QStringLiteral("ms"), QStringLiteral("millisecond")},
  };
  return parts.value(written.toLower());
}

void TsqlDateFunctions::install(sqlite3* db) {
  static const SqlFunction functions[] = {{"tsql_dateadd", 3, dateaddFunction},
                                          {"tsql_datepart", 2, datepartFunction},
                                          {"tsql_datediff", 3, datediffFunction}};
  registerFunctions(db, functions);
}

}  // namespace dt::db::embedded
