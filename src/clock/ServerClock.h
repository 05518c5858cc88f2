#pragma once

#include "clock/SystemClockSetter.h"
#include "db/Connection.h"
#include "db/Rowset.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace dt::clock {

// Runs one statement and gives its first result set; the connection's query() in the
// program, a recorder in tests.
using QueryRunner = std::function<db::Rowset(const QString& sql)>;

// A server's date-time value as a column gives it: a date-time, or its text
// ("yyyy-mm-dd hh:nn:ss[.zzz]", also with slashes or a T). Invalid when it is neither.
QDateTime serverDateTime(const QVariant& value);
// The date-time in `column` of the first row of `rows`; a value that is no date-time raises
// DbError.
QDateTime serverDateTime(const db::Rowset& rows, const QString& column);

// The local database server's current local time, with its milliseconds:
// "select GetDate() as CurTime " and the column CurTime (a date-time or its text).
// Database errors pass to the caller; a value that is no date-time raises DbError.
QDateTime readServerTime(db::Connection& connection);
QDateTime readServerTime(const QueryRunner& run);

// The server's day of the week, 0 for Sunday to 6 for Saturday:
// "select datepart(weekday,getdate())- 1 as Week " and the column Week.
int readServerWeekDay(db::Connection& connection);
int readServerWeekDay(const QueryRunner& run);

// The system-time record for the server's local time `serverTime` under the base bias
// `biasMinutes`: serverTime + bias, seconds kept, milliseconds dropped, day of week 0.
SystemTime systemTimeFor(const QDateTime& serverTime, int biasMinutes);

// Sets the computer's clock to the server's local time `serverTime` through `setter`, when
// `setClock` (the SetClock setting) is on. An invalid time sets nothing.
void setComputerClock(const QDateTime& serverTime, SystemClockSetter& setter, bool setClock);

}  // namespace dt::clock
