// `dtctl status` as a monitoring check: its exit status per state, the JSON members, and
// a database that cannot be read. The store's data is dated from the real clock, since
// dtctl reads the computer's.
#include "db/Connection.h"
#include "fixtures/PosFixture.h"
#include "schema/ProgramTables.h"
#include "support/DtctlProcess.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

class DtctlStatus : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_db.setSettings(dt::fixtures::embeddedSettings(m_dir.filePath(QStringLiteral("local.db"))));
    m_db.open();
    m_fx.createTables();
    dt::schema::createOrUpgradeTables(m_db);
    m_fx.addBasics();
  }

  void addInvoice(const QDateTime& issued) {
    m_fx.addSale({.saltm = issued});
    m_fx.addInvoice({.saldt = issued, .invdt = issued});
  }

  dt::test::DtctlOutcome status(const QStringList& options, const QString& db = "local.db",
                                const QString& mig = "4.1") {
    const QString config = m_dir.filePath(QStringLiteral("store.ini"));
    QFile ini(config);
    EXPECT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(QStringLiteral("[DT]\r\nSTNO=001\r\nSVR1=sqlite\r\nDBNM1=remote.db\r\nSVR2=sqlite"
                             "\r\nDBNM2=%1\r\neInvPath=%2\r\neMIG=%3\r\n")
                  .arg(db, m_dir.filePath(QStringLiteral("einv")), mig)
                  .toUtf8());
    ini.close();
    ini.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return dt::test::runDtctl(
        QStringList{QStringLiteral("--config"), config, QStringLiteral("status")} + options,
        m_dir.filePath(QStringLiteral("tmp")));
  }

  QTemporaryDir m_dir;
  dt::db::Connection m_db;
  dt::fixtures::PosFixture m_fx{m_db};
};

TEST_F(DtctlStatus, ExitsWithTheStateOfTheStore) {
  const QDate today = QDate::currentDate();
  const struct {
    const char* name;
    QDateTime issued;  // invalid: no invoice
    QString mig;
    int exitCode;
    QString state;
  } cases[] = {
      {"nothing waits", {}, QStringLiteral("4.1"), 0, QStringLiteral("OK")},
      {"issued two days ago: due tonight", QDateTime(today.addDays(-2), QTime(12, 0)),
       QStringLiteral("4.1"), 1, QStringLiteral("WARNING")},
      {"MIG 3.1 today", {}, QStringLiteral("3.1"), 1, QStringLiteral("WARNING")},
      {"issued ten days ago", QDateTime(today.addDays(-10), QTime(12, 0)), QStringLiteral("4.1"), 2,
       QStringLiteral("LATE")},
  };
  for (const auto& c : cases) {
    m_db.execute(QStringLiteral("delete from P_INVDTL"));
    m_db.execute(QStringLiteral("delete from p_salsth"));
    if (c.issued.isValid()) addInvoice(c.issued);
    const auto table = status({}, QStringLiteral("local.db"), c.mig);
    EXPECT_EQ(table.exitCode, c.exitCode) << c.name << table.err.toStdString();
    // Not a terminal: the word stands without colour codes.
    EXPECT_TRUE(table.out.startsWith(QStringLiteral("state ") + c.state + ' '))
        << c.name << table.out.toStdString();
    EXPECT_FALSE(table.out.contains(QChar(0x1b))) << c.name;
    const auto json = status({QStringLiteral("--json")}, QStringLiteral("local.db"), c.mig);
    EXPECT_EQ(json.exitCode, c.exitCode) << c.name;
    EXPECT_EQ(QJsonDocument::fromJson(json.out.toUtf8()).object().value("state").toString(),
              c.state)
        << c.name;
  }
}

TEST_F(DtctlStatus, JsonCarriesEveryMemberOfEachTypeOfTheVersion) {
  const QDateTime issued(QDate::currentDate().addDays(-10), QTime(12, 0));
  addInvoice(issued);
  const auto outcome = status({QStringLiteral("--json")});
  QJsonParseError error{};
  const QJsonObject root = QJsonDocument::fromJson(outcome.out.toUtf8(), &error).object();
  ASSERT_EQ(error.error, QJsonParseError::NoError) << outcome.out.toStdString();
  EXPECT_EQ(root.value("mig").toString(), QStringLiteral("4.1"));
  EXPECT_TRUE(QDateTime::fromString(root.value("now").toString(), "yyyy-MM-dd hh:mm:ss").isValid());
  EXPECT_EQ(root.value("reasons").toArray().size(), 1);
  EXPECT_TRUE(root.value("last_upload").isNull());
  const QJsonObject types = root.value("types").toObject();
  EXPECT_EQ(types.keys(), (QStringList{"F0401", "F0501", "F0701", "G0401", "G0501"}));
  for (const QString& name : types.keys()) {
    const QJsonObject t = types.value(name).toObject();
    for (const char* member :
         {"due", "refused", "waiting", "unconfirmed", "uploaded_today", "uploaded_7days"}) {
      EXPECT_TRUE(t.value(member).isDouble()) << name.toStdString() << ' ' << member;
    }
    EXPECT_TRUE(t.contains("oldest")) << name.toStdString();
  }
  const QJsonObject oldest = types.value("F0401").toObject().value("oldest").toObject();
  EXPECT_EQ(oldest.value("invoice").toString(), QStringLiteral("AB12345678"));
  EXPECT_EQ(oldest.value("date").toString(), issued.toString("yyyy-MM-dd hh:mm:ss"));
  EXPECT_EQ(oldest.value("buyer").toString(), QStringLiteral("consumer"));
  EXPECT_EQ(oldest.value("deadline").toString(),
            QDateTime(issued.date().addDays(2), QTime(23, 59, 59)).toString("yyyy-MM-dd hh:mm:ss"));
  EXPECT_LT(oldest.value("hours_left").toDouble(), -24.0 * 7);
  EXPECT_TRUE(types.value("G0501").toObject().value("oldest").isNull());
}

TEST_F(DtctlStatus, ADatabaseThatCannotBeReadExitsThree) {
  QFile junk(m_dir.filePath(QStringLiteral("junk.db")));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write(QByteArray(4096, 'x'));
  junk.close();
  const auto outcome = status({QStringLiteral("--json")}, QStringLiteral("junk.db"));
  EXPECT_EQ(outcome.exitCode, 3);
  EXPECT_TRUE(outcome.out.isEmpty());
  EXPECT_TRUE(outcome.err.contains(QStringLiteral("status: "))) << outcome.err.toStdString();
}

}  // namespace
