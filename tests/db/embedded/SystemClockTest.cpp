// Without a clock of its own the engine's getdate() is the machine's local time, read once
// per statement, as QDateTime would give it.
#include "EngineFixture.h"

#include <ctime>

namespace dt::db::test {
namespace {

// Runs the test in a time zone away from UTC, so that a reading in UTC cannot pass for local.
class SystemClockTest : public EngineFixture {
 protected:
  void SetUp() override {
    m_zoneBefore = qgetenv("TZ");
    m_hadZone = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", "Asia/Taipei");
    tzset();
    EngineFixture::SetUp();
    ConnectionSettings system = settings();
    system.clock = nullptr;
    m_connection.setSettings(system);
    m_connection.open();
  }
  void TearDown() override {
    if (m_hadZone)
      qputenv("TZ", m_zoneBefore);
    else
      qunsetenv("TZ");
    tzset();
  }

  QByteArray m_zoneBefore;
  bool m_hadZone = false;
};

TEST_F(SystemClockTest, GetdateIsTheLocalTimeOfTheStatement) {
  m_connection.execute(QStringLiteral("create table m_when (a datetime, b datetime)"));
  const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
  m_connection.execute(QStringLiteral("insert into m_when values (getdate(), getdate())"));
  const QDateTime after = QDateTime::currentDateTime().addMSecs(1);
  const Rowset rows = m_connection.query(QStringLiteral("select a, b from m_when"));
  const QDateTime a = rows.value(0).toDateTime();
  EXPECT_EQ(a, rows.value(1).toDateTime());
  EXPECT_LE(before, a) << a.toString(Qt::ISODateWithMs).toStdString();
  EXPECT_LE(a, after) << a.toString(Qt::ISODateWithMs).toStdString();
  EXPECT_EQ(before.offsetFromUtc(), 8 * 3600);
}

}  // namespace
}  // namespace dt::db::test
