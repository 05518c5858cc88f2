#include "db/Connection.h"
#include "db/DbError.h"
#include "support/OdbcSqliteDriver.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>

namespace dt::db {
namespace {

const QString kPassword = QStringLiteral("right-pw");

// The FreeTDS driver against a small TDS stand-in (fake_tds_server.py) on loopback: what
// FreeTDS makes of our strings, texts and batches, without a SQL Server on the machine.
class OdbcFreeTds : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::OdbcSqliteDriver::isRegistered(QStringLiteral("FreeTDS"))) {
      GTEST_SKIP() << "the FreeTDS ODBC driver (tdsodbc) is not registered";
    }
    m_server.setProgram(QStringLiteral("/usr/bin/python3"));
    m_server.setArguments(
        {QStringLiteral(DT_SOURCE_DIR "/tests/db/odbc/fake_tds_server.py"), kPassword});
    m_server.start();
    ASSERT_TRUE(m_server.waitForStarted(10000));
    ASSERT_TRUE(m_server.waitForReadyRead(10000));
    m_port = m_server.readLine().trimmed().toUShort();
    ASSERT_NE(m_port, 0);
  }

  void TearDown() override {
    if (m_server.state() == QProcess::NotRunning) return;
    m_server.kill();
    m_server.waitForFinished(10000);
  }

  ConnectionSettings settings(const QString& database = QStringLiteral("POSDB")) const {
    ConnectionSettings s;
    s.server = QStringLiteral("127.0.0.1,%1").arg(m_port);
    s.database = database;
    s.user = QStringLiteral("gollkgsm");
    s.password = kPassword;
    s.odbcDriver = QStringLiteral("FreeTDS");
    s.loginTimeoutSeconds = 5;
    return s;
  }

  QProcess m_server;
  quint16 m_port = 0;
};

TEST_F(OdbcFreeTds, SemicolonsAndBracesInTheDatabaseNameReachTheServerAsData) {
  for (const QString& name :
       {QStringLiteral("POS;PWD=x}{;DB"), QStringLiteral("{POS}"), QStringLiteral("a}}b;")}) {
    Connection db(settings(name));
    db.open();
    EXPECT_EQ(db.query(QStringLiteral("select db_name()")).value(0).toString().toStdString(),
              name.toStdString());
  }
}

TEST_F(OdbcFreeTds, ChineseTextRoundTripsBothWays) {
  Connection db(settings());
  db.open();
  const QString text = QStringLiteral("資料傳輸程式 電子發票");
  Rowset r = db.query(QStringLiteral("select echo ") + text);
  ASSERT_EQ(r.rowCount(), 1);
  EXPECT_EQ(r.value(QStringLiteral("ECHO")).toString(), text);
}

TEST_F(OdbcFreeTds, EveryResultSetIsReadWithTypedValuesAndRowCounts) {
  Connection db(settings());
  db.open();
  BatchResult r = db.executeBatch(QStringLiteral("multi"));
  EXPECT_EQ(r.rowsAffected, 2);
  ASSERT_EQ(r.resultSets.size(), 2u);
  const ResultSet& first = r.resultSets[0];
  EXPECT_EQ(first.columns.join(QLatin1Char(',')).toStdString(), "id,amount,active,made,name");
  ASSERT_EQ(first.rows.size(), 2u);
  const QVariantList& row = first.rows[0];
  EXPECT_EQ(row[0].typeId(), QMetaType::LongLong);
  EXPECT_EQ(row[0].toLongLong(), 1);
  EXPECT_EQ(row[1].typeId(), QMetaType::Double);
  EXPECT_DOUBLE_EQ(row[1].toDouble(), 12.5);
  EXPECT_EQ(row[2].typeId(), QMetaType::Bool);
  EXPECT_TRUE(row[2].toBool());
  EXPECT_EQ(row[3].toDateTime(), QDateTime(QDate(2017, 2, 3), QTime(10, 0, 7, 450)));
  EXPECT_EQ(row[4].toString(), QStringLiteral("資料傳輸程式"));
  for (const QVariant& v : first.rows[1]) EXPECT_TRUE(v.isNull());
  ASSERT_EQ(r.resultSets[1].rows.size(), 1u);
  EXPECT_EQ(r.resultSets[1].rows[0][0].toLongLong(), 7);
}

TEST_F(OdbcFreeTds, ServerErrorsCarryMessageNativeCodeAndState) {
  Connection db(settings());
  db.open();
  try {
    db.execute(QStringLiteral("dup"));
    FAIL() << "no error";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("Violation of PRIMARY KEY"))) << e.what();
    EXPECT_EQ(e.nativeCode(), 2627);
    EXPECT_EQ(e.sqlState(), QStringLiteral("23000"));
  }
  EXPECT_EQ(db.query(QStringLiteral("select echo ok")).value(0).toString(), QStringLiteral("ok"));
}

TEST_F(OdbcFreeTds, StatementTimeoutEndsAStatementTheServerNeverAnswers) {
  Connection db(settings());
  db.open();
  QElapsedTimer clock;
  clock.start();
  try {
    db.execute(QStringLiteral("hang"), {}, 1);
    FAIL() << "a statement without an answer returned";
  } catch (const DbError& e) {
    EXPECT_LT(clock.elapsed(), 10000) << "the statement time-out was not applied";
    EXPECT_EQ(e.sqlState(), QStringLiteral("HYT00")) << e.what();
  }
  // The server acknowledged the cancel; the connection goes on.
  EXPECT_EQ(db.query(QStringLiteral("select echo ok")).value(0).toString(), QStringLiteral("ok"));
}

TEST_F(OdbcFreeTds, WrongPasswordFailsNamingServerAndDatabaseButNotThePassword) {
  ConnectionSettings s = settings();
  s.password = QStringLiteral("wrong-secret-pw");
  Connection db(s);
  try {
    db.open();
    FAIL() << "logged in with a wrong password";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("Login failed"))) << e.what();
    EXPECT_TRUE(e.message().contains(s.server)) << e.what();
    EXPECT_TRUE(e.message().contains(s.database)) << e.what();
    EXPECT_FALSE(e.message().contains(s.password)) << e.what();
    EXPECT_EQ(e.nativeCode(), 18456);
  }
  EXPECT_FALSE(db.isOpen());
}

}  // namespace
}  // namespace dt::db
