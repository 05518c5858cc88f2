/*
 * Checks the embedded engine against SQL Server results in three parameterized suites, each
 * starting from a fresh database file with the fixture's fixed clock. ExpressionTest runs a
 * one-value select through scalar() and compares both the value and its type. FailureTest runs a
 * batch against a one-row table through errorOf(). It compares the native code and the start of
 * the message, then checks that the table still holds one row. DateTimeColumnTest writes one text
 * into a datetime column by insert and by update. It then reads both rows back in a fixed format,
 * or expects error 241 from both statements.
 */
#include "EngineFixture.h"

namespace dt::db::test {
namespace {

// One select and the value SQL Server gives for it (clock: 2017-02-03 10:00:07.457, a Friday).
struct ScalarCase {
  const char* sql;
  // Integers are written as qlonglong and decimals as double, because the test compares the type
  // as well as the value.
  QVariant expected;
};

// gtest calls PrintTo to show a parameter when a case fails, so the SQL text appears in the output
// instead of the struct's raw bytes.
void PrintTo(const ScalarCase& c, std::ostream* os) { *os << c.sql; }

class ExpressionTest : public EngineFixture, public ::testing::WithParamInterface<ScalarCase> {};

TEST_P(ExpressionTest, GivesSqlServersValue) {
  const QVariant value = scalar(QString::fromUtf8(GetParam().sql));
  // The result's text is streamed on failure, so a mismatch shows what the engine actually
  // returned.
  EXPECT_EQ(value, GetParam().expected) << value.toString().toStdString();
  // Equality alone could pass a value of another numeric or text type; this check makes, for
  // example, count(*) come back as qlonglong.
  EXPECT_EQ(value.typeId(), GetParam().expected.typeId());
}

// Must equal the fixture's m_now, since getdate() returns it. 2017-02-03 is a Friday, so
// datepart(weekday) gives 6 with Sunday as 1, and the "- 1" case expects 5.
const QDateTime kNow(QDate(2017, 2, 3), QTime(10, 0, 7, 457));

// round(2.675, 2) gives 2.68 as decimal rounding would, although the nearest double lies just
// below 2.675. round(-2.5, 0) goes away from zero to -3. DATEADD(month, 1, '2017-01-31') clamps to
// February 28. datediff(day) counts the one midnight crossed between 23:59 and 00:01. len ignores
// trailing blanks and counts characters, not bytes. cast(getdate() as varchar(10)) keeps only the
// first ten characters of the default date text, so the year is cut to 201.
INSTANTIATE_TEST_SUITE_P(
    Constructs, ExpressionTest,
    ::testing::Values(
        ScalarCase{"select GetDate() as CurTime ", kNow},
        ScalarCase{"select getdate() as systime ", kNow}, ScalarCase{"select GETDATE()", kNow},
        ScalarCase{"select datepart(weekday,getdate())- 1 as Week ", qlonglong(5)},
        ScalarCase{"select datepart(weekday,'2017-02-05')", qlonglong(1)},
        ScalarCase{"select datepart(weekday,'2017-02-04')", qlonglong(7)},
        ScalarCase{"select CONVERT(VARCHAR(10),GETDATE(),111)", QStringLiteral("2017/02/03")},
        ScalarCase{"select CONVERT(varchar(10), GETDATE(),112)", QStringLiteral("20170203")},
        ScalarCase{"select DATEADD(M,-1,CONVERT(VARCHAR(10),GETDATE(),111))",
                   QDateTime(QDate(2017, 1, 3), QTime(0, 0))},
        ScalarCase{"select DATEADD(month, 1, '2017-01-31')",
                   QDateTime(QDate(2017, 2, 28), QTime(0, 0))},
        ScalarCase{"select dateadd(dd, 1, getdate())", kNow.addDays(1)},
        ScalarCase{"select datediff(day, '2017-01-31 23:59', '2017-02-01 00:01')", qlonglong(1)},
        ScalarCase{"select isnull(null, 'N')", QStringLiteral("N")},
        ScalarCase{"select ISNULL('A','N')", QStringLiteral("A")},
        ScalarCase{"select ISNUMERIC('12')", qlonglong(1)},
        ScalarCase{"select ISNUMERIC('1.5')", qlonglong(1)},
        ScalarCase{"select ISNUMERIC('*')", qlonglong(0)},
        ScalarCase{"select ISNUMERIC('')", qlonglong(0)},
        ScalarCase{"select ISNUMERIC(' -3 ')", qlonglong(1)},
        ScalarCase{"select ISNUMERIC('1e5')", qlonglong(1)},
        ScalarCase{"select ISNUMERIC('12a')", qlonglong(0)},
        ScalarCase{"select cast('12' as int)", qlonglong(12)},
        ScalarCase{"select cast(' 7 ' as int) + 1", qlonglong(8)},
        ScalarCase{"select round(2.675, 2)", 2.68}, ScalarCase{"select round(1234.5, 0)", 1235.0},
        ScalarCase{"select round(-2.5, 0)", -3.0}, ScalarCase{"select len('abc   ')", qlonglong(3)},
        ScalarCase{"select len('首次設參數')", qlonglong(5)},
        ScalarCase{"select len('')", qlonglong(0)},
        ScalarCase{"select SUBSTRING('AB12345678',3,10)", QStringLiteral("12345678")},
        ScalarCase{"select 'SB'+SUBSTRING('AB1234',3,10)", QStringLiteral("SB1234")},
        ScalarCase{"select 'a' + 'b' + 'c'", QStringLiteral("abc")},
        ScalarCase{"select 1 + 2 * 3", qlonglong(7)}, ScalarCase{"select '5' + 1", qlonglong(6)},
        ScalarCase{"select 10 - 2 + 3", qlonglong(11)}, ScalarCase{"select 'x' + null", QVariant()},
        ScalarCase{"select upcnt=count(*) from sysobjects", qlonglong(0)},
        ScalarCase{"select [Week] = 3", qlonglong(3)},
        ScalarCase{"select case when 'abc' = 'ABC  ' then 1 else 0 end", qlonglong(1)},
        ScalarCase{"select case when N'Abc' < 'abd' then 1 else 0 end", qlonglong(1)},
        ScalarCase{"select 'it''s'", QStringLiteral("it's")},
        ScalarCase{"select /* note */ 1 -- trailing\n", qlonglong(1)},
        ScalarCase{"select left('abcdef', 2) + right('abcdef', 2)", QStringLiteral("abef")},
        ScalarCase{"select convert(int, '42')", qlonglong(42)},
        ScalarCase{"select cast(getdate() as varchar(10))", QStringLiteral("Feb  3 201")},
        ScalarCase{"select convert(varchar(30), getdate(), 120)",
                   QStringLiteral("2017-02-03 10:00:07")}));

// Failures as SQL Server reports them.
struct FailureCase {
  const char* sql;
  // 0 where the engine reports its own refusal rather than a SQL Server error.
  int nativeCode;
  const char* message;  // the start of the message
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.sql; }

class FailureTest : public EngineFixture, public ::testing::WithParamInterface<FailureCase> {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // macid varchar(6) and note varchar(4) are the widths the truncation cases overflow, and
    // (macid, seq) is the key the duplicate case hits.
    m_connection.execute(QStringLiteral(
        "CREATE TABLE m_sched (macid varchar(6) NOT NULL, act nvarchar(10) NULL, seq int NOT "
        "NULL, note varchar(4), CONSTRAINT PK_m_sched PRIMARY KEY (macid, seq))"));
    // '1.5' passes ISNUMERIC but cannot be cast to int, which the first failure case depends on.
    m_connection.execute(
        QStringLiteral("insert into m_sched (macid, act, seq) values ('M1', '1.5', 1)"));
  }
};

TEST_P(FailureTest, FailsTheStatementAsSqlServerDoes) {
  // errorOf already fails the test when the batch raises nothing; the returned empty error then
  // fails these checks as well.
  const DbError error = errorOf(QString::fromUtf8(GetParam().sql));
  EXPECT_EQ(error.nativeCode(), GetParam().nativeCode) << error.message().toStdString();
  EXPECT_TRUE(error.message().startsWith(QString::fromUtf8(GetParam().message)))
      << error.message().toStdString();
  // A failed statement leaves the table as it was.
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from m_sched")), QVariant(qlonglong(1)));
}

// In the first case the predicate still reaches cast(act as int) for the row whose act is '1.5'
// (ISNUMERIC gives 1), so the select fails with 245 instead of filtering the row out. 'abcde' is
// five characters for note varchar(4), and '1234567' is seven for macid varchar(6). ('m1', 1)
// duplicates the key ('M1', 1) because keys compare case-insensitively. In 'SB' + 1 the text is
// converted to int, and that conversion fails.
INSTANTIATE_TEST_SUITE_P(
    Errors, FailureTest,
    ::testing::Values(
        FailureCase{"select * from m_sched where  ((ISNUMERIC(act)=0 and act='*') or ( "
                    "ISNUMERIC(act)=1 and cast(act as int)>=1 and cast(act as int)<=12) )",
                    245,
                    "Conversion failed when converting the nvarchar value '1.5' to data type int."},
        FailureCase{"insert into m_sched (macid, seq, note) values ('M2', 2, 'abcde')", 8152,
                    "String or binary data would be truncated."},
        FailureCase{"insert into m_sched (macid, seq) values ('1234567', 2)", 8152,
                    "String or binary data would be truncated."},
        FailureCase{"update m_sched set note = 'abcde'", 8152,
                    "String or binary data would be truncated."},
        FailureCase{"insert into m_sched (act, seq) values ('x', 2)", 515,
                    "Cannot insert the value NULL into column 'macid', table 'm_sched'; column "
                    "does not allow nulls. INSERT fails."},
        FailureCase{"update m_sched set macid = null", 515,
                    "Cannot insert the value NULL into column 'macid'"},
        FailureCase{"insert into m_sched (macid, seq) values ('m1', 1)", 2627,
                    "Violation of PRIMARY KEY constraint 'PK_m_sched'. Cannot insert duplicate "
                    "key in object 'dbo.m_sched'."},
        FailureCase{"select * from m_missing", 208, "Invalid object name 'm_missing'."},
        FailureCase{"insert into m_missing (a) values (1)", 208,
                    "Invalid object name 'm_missing'."},
        FailureCase{"select nothere from m_sched", 207, "Invalid column name 'nothere'."},
        FailureCase{"select 'SB' + 1", 245,
                    "Conversion failed when converting the varchar value 'SB'"},
        FailureCase{"select * from m_sched for xml auto", 0,
                    "unsupported in the embedded engine: FOR"},
        FailureCase{"exec sp_who", 0, "unsupported in the embedded engine: EXEC"},
        FailureCase{"select soundex(act) from m_sched", 0,
                    "unsupported in the embedded engine: function SOUNDEX"},
        FailureCase{"select top 10 percent * from m_sched", 0,
                    "unsupported in the embedded engine: TOP ... PERCENT"},
        FailureCase{"   \n -- nothing\n", 0, "The batch holds no statement"},
        FailureCase{"select 'open", 105, "Unclosed quotation mark"},
        FailureCase{"select @nobody", 137, "Must declare the scalar variable \"@nobody\"."}));

// A datetime column takes SQL Server's text forms and keeps its own; a text in the stored form
// that names no real moment is refused like any other.
struct DateCase {
  const char* written;
  // Both the insert and the update must produce this text when it is formatted as yyyy-MM-dd
  // hh:mm:ss.zzz.
  const char* stored;  // empty: refused
};

void PrintTo(const DateCase& c, std::ostream* out) { *out << c.written; }

class DateTimeColumnTest : public EngineFixture, public ::testing::WithParamInterface<DateCase> {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // d accepts null, so a row can exist before any date is written into it.
    m_connection.execute(QStringLiteral("create table m_day (id int not null, d datetime)"));
  }
};

TEST_P(DateTimeColumnTest, StoresOrRefusesTheText) {
  const QString insert = QStringLiteral("insert into m_day values (1, '%1')")
                             .arg(QString::fromUtf8(GetParam().written));
  const QString update = QStringLiteral("update m_day set d = '%1' where id = 2")
                             .arg(QString::fromUtf8(GetParam().written));
  // Row 2 starts as null, so the update has a row to change, and a refused update must leave it
  // null.
  m_connection.execute(QStringLiteral("insert into m_day values (2, null)"));
  const std::string stored = GetParam().stored;
  if (stored.empty()) {
    EXPECT_EQ(errorOf(insert).nativeCode(), 241);
    EXPECT_EQ(errorOf(update).nativeCode(), 241);
    // Both rows would show here if a refused text had still been stored by either statement.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from m_day where d is not null")),
              QVariant(qlonglong(0)));
    return;
  }
  m_connection.execute(insert);
  m_connection.execute(update);
  // The inserted row 1 and the updated row 2 must read back identically, so both write paths
  // convert the text the same way.
  for (const char* id : {"1", "2"}) {
    const QVariant value = scalar(QStringLiteral("select d from m_day where id = %1").arg(id));
    EXPECT_EQ(value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toStdString(),
              stored);
  }
}

// 2023-02-30 names no real day and 24:00 is past the last hour, so both are refused. Slash,
// yyyyMMdd and date-only forms get midnight.
INSTANTIATE_TEST_SUITE_P(Texts, DateTimeColumnTest,
                         ::testing::Values(DateCase{"2023-02-28 10:11:12.345",
                                                    "2023-02-28 10:11:12.345"},
                                           DateCase{"2023/02/28", "2023-02-28 00:00:00.000"},
                                           DateCase{"20230228", "2023-02-28 00:00:00.000"},
                                           DateCase{"2023-02-30 00:00:00.000", ""},
                                           DateCase{"2023-02-28 24:00:00.000", ""},
                                           DateCase{"2023-02-28", "2023-02-28 00:00:00.000"}));

}  // namespace
}  // namespace dt::db::test
