/*
 * Checks three things. First, setComputerClock turns the server's local time into a UTC record and
 * hands it to a clock setter. Second, the platform setter reports the standard offset of the TZ
 * zone. Third, readServerTime and readServerWeekDay send fixed statements and convert the single
 * value they get back. CannedQueries plays the server: each call of its runner records the SQL and
 * returns one row of one column, so a test can check both the statement and the conversion. A
 * value that cannot be read, an empty rowset, a throwing runner or a closed connection must all
 * surface as db::DbError.
 */
#include "clock/ServerClock.h"
#include "db/DbError.h"
#include "support/ClockRecorder.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>
#include <QTimeZone>

namespace dt::clock {
namespace {

// Builds the server-side date-time the cases feed in; milliseconds default to 0, so most cases are
// whole seconds.
QDateTime at(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

// Builds the expected UTC record field by field, leaving dayOfWeek and milliseconds at the
// struct's defaults.
SystemTime utc(int y, int mo, int d, int h, int mi, int s) {
  SystemTime t;
  t.year = y;
  t.month = mo;
  t.day = d;
  t.hour = h;
  t.minute = mi;
  t.second = s;
  return t;
}

// UTC is server time plus the bias in minutes: Taipei's -480 turns 2017-02-04 03:30 into
// 2017-02-03 19:30, and 300 pushes 2017-12-31 23:30 to 2018-01-01 04:30. Milliseconds are dropped,
// not rounded, so 59.999 stays second 59.
TEST(ComputerClock, ServerTimePlusTheBaseBiasGivesTheUtcRecord) {
  struct Case {
    const char* name;
    QDateTime server;
    int bias;
    SystemTime expected;
  };
  const Case cases[] = {
      {"Taipei, milliseconds dropped", at(2017, 2, 3, 10, 0, 7, 457), -480,
       utc(2017, 2, 3, 2, 0, 7)},
      {"Taipei, the date goes back a day", at(2017, 2, 4, 3, 30, 0), -480,
       utc(2017, 2, 3, 19, 30, 0)},
      {"bias 0", at(2017, 2, 4, 3, 30, 59, 999), 0, utc(2017, 2, 4, 3, 30, 59)},
      {"west of UTC into the new year", at(2017, 12, 31, 23, 30, 0), 300,
       utc(2018, 1, 1, 4, 30, 0)},
      {"back over a leap day", at(2016, 3, 1, 5, 0, 0), -480, utc(2016, 2, 29, 21, 0, 0)},
      {"half-hour zone", at(2020, 6, 1, 0, 10, 0), -330, utc(2020, 5, 31, 18, 40, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The recorder reports c.bias as its base bias, so the conversion follows the case's zone and
    // not the test machine's.
    dt::test::ClockRecorder setter(c.bias);
    setComputerClock(c.server, setter, true);
    ASSERT_EQ(setter.sets.size(), 1u);
    EXPECT_EQ(setter.sets[0], c.expected);
    // The record carries no day of week and no milliseconds; both must stay 0 whatever the input.
    EXPECT_EQ(setter.sets[0].dayOfWeek, 0);
    EXPECT_EQ(setter.sets[0].milliseconds, 0);
  }
}

// The third argument switches setting on or off; false, or a null QDateTime, must leave the setter
// without any call.
TEST(ComputerClock, SwitchedOffOrWithoutATimeNothingIsSet) {
  dt::test::ClockRecorder setter(-480);
  setComputerClock(at(2017, 2, 3, 10, 0, 7), setter, false);
  setComputerClock(QDateTime(), setter, true);
  EXPECT_TRUE(setter.sets.empty());
}

// New York gives 300 in whatever season the test runs, not 240 in summer, so daylight saving plays
// no part. Taipei's -480 shows the sign: zones east of UTC are negative.
TEST(PlatformClockSetter, BaseBiasIsTheStandardOffsetWhateverTheSeason) {
  dt::test::ScopedEnv tz("TZ", "America/New_York");
  // Where Qt's system zone does not follow the TZ variable, the expected biases mean nothing, so
  // the test is skipped.
  if (QTimeZone::systemTimeZoneId() != "America/New_York") {
    GTEST_SKIP() << "the zone database does not follow TZ here";
  }
  EXPECT_EQ(makePlatformClockSetter()->baseBiasMinutes(), 300);
  dt::test::ScopedEnv taipei("TZ", "Asia/Taipei");
  EXPECT_EQ(makePlatformClockSetter()->baseBiasMinutes(), -480);
}

// Answers every statement with one row of one column and remembers the statements.
struct CannedQueries {
  // Column name of the canned result; one test uses "curtime" against the statement's CurTime, so
  // the reader must find the column whatever its case.
  QString column;
  QVariant value;
  QStringList sent;

  // The lambda captures this, so the CannedQueries object must outlive every call of the returned
  // runner.
  QueryRunner runner() {
    return [this](const QString& sql) {
      sent << sql;
      db::ResultSet rs;
      rs.columns = {column};
      rs.rows.push_back({value});
      return db::Rowset(rs);
    };
  }
};

TEST(ServerTime, SendsTheStatementAndReadsCurTimeAsADateTime) {
  struct Case {
    const char* name;
    QVariant value;
  };
  const QDateTime expected = at(2017, 2, 3, 10, 0, 7, 457);
  // The value may arrive as a QDateTime or as text in three layouts; each must give the same
  // date-time, down to 457 ms.
  for (const Case& c :
       {Case{"date-time", expected}, Case{"text", QStringLiteral("2017-02-03 10:00:07.457")},
        Case{"ISO text", QStringLiteral("2017-02-03T10:00:07.457")},
        Case{"slashes", QStringLiteral("2017/02/03 10:00:07.457")}}) {
    SCOPED_TRACE(c.name);
    CannedQueries q{QStringLiteral("curtime"), c.value, {}};
    EXPECT_EQ(readServerTime(q.runner()), expected);
    // Exactly one statement is sent, including its trailing space.
    EXPECT_EQ(q.sent, QStringList{QStringLiteral("select GetDate() as CurTime ")});
  }
}

// Text that is no date, a null value, a rowset without rows and a runner that throws must all end
// in DbError.
TEST(ServerTime, ValueThatIsNoDateTimeIsADatabaseError) {
  for (const QVariant& v : {QVariant(QStringLiteral("yesterday")), QVariant()}) {
    CannedQueries q{QStringLiteral("CurTime"), v, {}};
    EXPECT_THROW(readServerTime(q.runner()), db::DbError);
  }
  const QueryRunner noRows = [](const QString&) { return db::Rowset(); };
  EXPECT_THROW(readServerTime(noRows), db::DbError);
  const QueryRunner failing = [](const QString&) -> db::Rowset {
    throw db::DbError(QStringLiteral("server gone"), 10054);
  };
  EXPECT_THROW(readServerTime(failing), db::DbError);
}

// The statement subtracts 1 from the weekday part; the value may come back as an integer, text or
// double, while "x" is a DbError.
TEST(ServerWeek, SendsTheStatementAndReadsWeek) {
  struct Case {
    QVariant value;
    int expected;
  };
  for (const Case& c :
       {Case{qlonglong(0), 0}, Case{qlonglong(6), 6}, Case{QStringLiteral("3"), 3}, Case{3.0, 3}}) {
    CannedQueries q{QStringLiteral("Week"), c.value, {}};
    EXPECT_EQ(readServerWeekDay(q.runner()), c.expected);
    EXPECT_EQ(q.sent,
              QStringList{QStringLiteral("select datepart(weekday,getdate())- 1 as Week ")});
  }
  CannedQueries bad{QStringLiteral("Week"), QStringLiteral("x"), {}};
  EXPECT_THROW(readServerWeekDay(bad.runner()), db::DbError);
}

// A default-constructed Connection is not open, and both readers must report that as DbError
// rather than return a value.
TEST(ServerTime, ClosedConnectionPassesTheDatabaseErrorOn) {
  db::Connection closed;
  EXPECT_THROW(readServerTime(closed), db::DbError);
  EXPECT_THROW(readServerWeekDay(closed), db::DbError);
}

}  // namespace
}  // namespace dt::clock
