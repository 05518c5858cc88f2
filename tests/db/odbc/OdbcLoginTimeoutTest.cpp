#include "db/Connection.h"
#include "db/DbError.h"
#include "support/OdbcSqliteDriver.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>

namespace dt::db {
namespace {

const QString kPassword = QStringLiteral("Pw-9f3!kq");

ConnectionSettings freeTdsSettings(quint16 port) {
  ConnectionSettings s;
  s.server = QStringLiteral("127.0.0.1,%1").arg(port);
  s.database = QStringLiteral("POS;DB");
  s.user = QStringLiteral("gollkgsm");
  s.password = kPassword;
  s.odbcDriver = QStringLiteral("FreeTDS");
  s.loginTimeoutSeconds = 2;
  return s;
}

// Opens and expects a failure that names the server and the database, not the password.
// The bound is only a guard against a hang, far above the login time-out.
void expectCleanFailure(const ConnectionSettings& settings) {
  Connection db(settings);
  QElapsedTimer clock;
  clock.start();
  try {
    db.open();
    FAIL() << "opened a connection to nothing";
  } catch (const DbError& e) {
    EXPECT_LT(clock.elapsed(), 10000) << "the login time-out was not applied";
    EXPECT_TRUE(e.message().contains(settings.server)) << e.what();
    EXPECT_TRUE(e.message().contains(settings.database)) << e.what();
    EXPECT_FALSE(e.message().contains(kPassword)) << e.what();
    EXPECT_FALSE(e.message().contains(QStringLiteral("PWD="))) << e.what();
  }
  EXPECT_FALSE(db.isOpen());
}

class OdbcLoginTimeout : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::OdbcSqliteDriver::isRegistered(QStringLiteral("FreeTDS"))) {
      GTEST_SKIP() << "the FreeTDS ODBC driver (tdsodbc) is not registered";
    }
  }
};

TEST_F(OdbcLoginTimeout, SilentServerFailsAfterTheLoginTimeout) {
  // Accepts the TCP connection and never says a word.
  QTcpServer silent;
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
  expectCleanFailure(freeTdsSettings(silent.serverPort()));
  // The driver did reach the server: host and port were read from the string.
  EXPECT_TRUE(silent.waitForNewConnection(0) || silent.hasPendingConnections());
  silent.close();
}

TEST_F(OdbcLoginTimeout, ClosedPortFailsCleanly) {
  quint16 port = 0;
  {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    port = probe.serverPort();
  }
  expectCleanFailure(freeTdsSettings(port));
}

TEST_F(OdbcLoginTimeout, UnknownDriverFailsWithTheDriverManagersMessage) {
  ConnectionSettings s = freeTdsSettings(1);
  s.odbcDriver = QStringLiteral("No Such Driver 99");
  try {
    Connection(s).open();
    FAIL() << "opened through a driver that does not exist";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("No Such Driver 99"))) << e.what();
    EXPECT_FALSE(e.sqlState().isEmpty());
    EXPECT_FALSE(e.message().contains(kPassword));
  }
}

}  // namespace
}  // namespace dt::db
