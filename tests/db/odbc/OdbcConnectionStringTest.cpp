#include "db/DbError.h"
#include "db/odbc/OdbcConnectionString.h"
#include "db/odbc/OdbcDefaults.h"

#include <gtest/gtest.h>

namespace dt::db {
namespace {

struct StringCase {
  const char* title;
  const char* driver;
  const char* attributes;
  const char* server;
  const char* database;
  const char* user;
  const char* password;
  const char* expected;
};

class OdbcConnectionStringCases : public ::testing::TestWithParam<StringCase> {};

TEST_P(OdbcConnectionStringCases, BuildsTheExpectedString) {
  const StringCase& c = GetParam();
  ConnectionSettings s;
  s.odbcDriver = QString::fromUtf8(c.driver);
  s.odbcAttributes = QString::fromUtf8(c.attributes);
  s.server = QString::fromUtf8(c.server);
  s.database = QString::fromUtf8(c.database);
  s.user = QString::fromUtf8(c.user);
  s.password = QString::fromUtf8(c.password);
  EXPECT_EQ(OdbcConnectionString::build(s), QString::fromUtf8(c.expected)) << c.title;
}

const StringCase kCases[] = {
    {"FreeTDS gets its default attributes", "FreeTDS", "", "pos01", "POSDB", "gollkgsm", "pw",
     "DRIVER={FreeTDS};SERVER={pos01};DATABASE={POSDB};UID={gollkgsm};PWD={pw};"
     "TDS_Version=7.4;ClientCharset=UTF-8"},
    {"semicolon in a database name is data", "FreeTDS", "", "pos01", "store;PWD=x", "u", "p",
     "DRIVER={FreeTDS};SERVER={pos01};DATABASE={store;PWD=x};UID={u};PWD={p};"
     "TDS_Version=7.4;ClientCharset=UTF-8"},
    {"ODBC rule: closing braces are doubled", "ODBC Driver 17 for SQL Server", "", "pos01", "{db}",
     "u", "p}w;{x}",
     "DRIVER={ODBC Driver 17 for SQL Server};SERVER={pos01};DATABASE={{db}}};UID={u};"
     "PWD={p}}w;{x}}}"},
    {"FreeTDS reads braces verbatim", "FreeTDS", "", "pos01", "{db}", "u", "p}w;{x}",
     "DRIVER={FreeTDS};SERVER={pos01};DATABASE={{db}};UID={u};PWD={p}w;{x}};"
     "TDS_Version=7.4;ClientCharset=UTF-8"},
    {"named instance stays whole", "FreeTDS", "", "pos01\\SQLEXPRESS", "POSDB", "u", "p",
     "DRIVER={FreeTDS};SERVER={pos01\\SQLEXPRESS};DATABASE={POSDB};UID={u};PWD={p};"
     "TDS_Version=7.4;ClientCharset=UTF-8"},
    {"FreeTDS takes the port apart", "FreeTDS", "", " 10.0.0.5,1433 ", "POSDB", "u", "p",
     "DRIVER={FreeTDS};SERVER={10.0.0.5};Port={1433};DATABASE={POSDB};UID={u};PWD={p};"
     "TDS_Version=7.4;ClientCharset=UTF-8"},
    {"FreeTDS by library path", "/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so", "", "h,1500", "d",
     "u", "p",
     "DRIVER={/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so};SERVER={h};Port={1500};"
     "DATABASE={d};UID={u};PWD={p};TDS_Version=7.4;ClientCharset=UTF-8"},
    {"Microsoft's driver keeps host,port", "ODBC Driver 17 for SQL Server", "", "10.0.0.5,1433",
     "POSDB", "u", "p",
     "DRIVER={ODBC Driver 17 for SQL Server};SERVER={10.0.0.5,1433};DATABASE={POSDB};"
     "UID={u};PWD={p}"},
    {"an own attribute replaces the default of its name", "FreeTDS", "TDS_Version=7.2", "pos01",
     "POSDB", "u", "p",
     "DRIVER={FreeTDS};SERVER={pos01};DATABASE={POSDB};UID={u};PWD={p};"
     "ClientCharset=UTF-8;TDS_Version=7.2"},
    {"own attributes add to the defaults", "FreeTDS", "Encrypt=no", "pos01", "POSDB", "u", "p",
     "DRIVER={FreeTDS};SERVER={pos01};DATABASE={POSDB};UID={u};PWD={p};"
     "TDS_Version=7.4;ClientCharset=UTF-8;Encrypt=no"},
    {"names compare without regard to case", "FreeTDS", " clientcharset = CP950 ;Encrypt=no",
     "pos01", "POSDB", "u", "p",
     "DRIVER={FreeTDS};SERVER={pos01};DATABASE={POSDB};UID={u};PWD={p};"
     "TDS_Version=7.4;clientcharset = CP950 ;Encrypt=no"},
    {"a name inside a braced value is no name", "FreeTDS", "App={x;ClientCharset=1}", "pos01",
     "POSDB", "u", "p",
     "DRIVER={FreeTDS};SERVER={pos01};DATABASE={POSDB};UID={u};PWD={p};"
     "TDS_Version=7.4;ClientCharset=UTF-8;App={x;ClientCharset=1}"},
    {"no user, no login keys", "ODBC Driver 17 for SQL Server", "Trusted_Connection=yes", "pos01",
     "POSDB", "", "",
     "DRIVER={ODBC Driver 17 for SQL Server};SERVER={pos01};DATABASE={POSDB};"
     "Trusted_Connection=yes"},
    {"SQLite driver addresses a file", "SQLite3", "", "localfile", "/tmp/a b/pos.db", "", "",
     "DRIVER={SQLite3};Database=/tmp/a b/pos.db"},
};

INSTANTIATE_TEST_SUITE_P(Table, OdbcConnectionStringCases, ::testing::ValuesIn(kCases));

TEST(OdbcConnectionString, EmptyDriverMeansThePlatformDefault) {
  ConnectionSettings s;
  s.server = QStringLiteral("pos01");
  s.database = QStringLiteral("POSDB");
  EXPECT_EQ(OdbcConnectionString::driver(s), defaultOdbcDriver());
  EXPECT_TRUE(OdbcConnectionString::build(s).startsWith(QStringLiteral("DRIVER={") +
                                                        defaultOdbcDriver() + QLatin1Char('}')));
#ifndef _WIN32
  EXPECT_EQ(defaultOdbcDriver(), QStringLiteral("FreeTDS"));
  EXPECT_EQ(OdbcConnectionString::attributes(s),
            QStringLiteral("TDS_Version=7.4;ClientCharset=UTF-8"));
#endif
  EXPECT_EQ(defaultOdbcAttributes(QStringLiteral("ODBC Driver 17 for SQL Server")), QString());
}

TEST(OdbcConnectionString, FreeTdsRefusesWhatItCannotReadWithoutShowingTheValue) {
  ConnectionSettings s;
  s.server = QStringLiteral("pos01");
  s.database = QStringLiteral("POSDB");
  s.user = QStringLiteral("u");
  s.password = QStringLiteral("se};cret");
  try {
    OdbcConnectionString::build(s);
    FAIL() << "a password FreeTDS would cut short was accepted";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("PWD"))) << e.what();
    EXPECT_FALSE(e.message().contains(s.password)) << e.what();
  }
  // Microsoft's driver reads doubled braces, so the same password is fine there.
  s.odbcDriver = QStringLiteral("ODBC Driver 17 for SQL Server");
  EXPECT_TRUE(OdbcConnectionString::build(s).contains(QStringLiteral("PWD={se}};cret}")));
}

TEST(OdbcConnectionString, SqliteFileIsFoundFromTheBaseFolderAndRefusesSemicolons) {
  ConnectionSettings s;
  s.server = QStringLiteral("localfile");
  s.odbcDriver = QStringLiteral("SQLite3");
  s.baseDir = QStringLiteral("/srv/dt");
  s.database = QStringLiteral("data/pos.db");
  EXPECT_EQ(OdbcConnectionString::build(s),
            QStringLiteral("DRIVER={SQLite3};Database=/srv/dt/data/pos.db"));
  // The SQLite driver reads no braces: a semicolon would start a new keyword.
  s.database = QStringLiteral("pos.db;Timeout=1");
  EXPECT_THROW(OdbcConnectionString::build(s), DbError);
}

}  // namespace
}  // namespace dt::db
