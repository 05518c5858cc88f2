// `dtctl run --now` end to end: the configuration's two embedded databases, the task, then
// the sales slip transfer; plain `dtctl run` leaves the request alone. The configuration
// says SetClock=N and the runs pass --no-clock: no test may set this machine's clock.
#include "db/Connection.h"
#include "fixtures/PosFixture.h"
#include "schema/ProgramTables.h"

#include "support/DtctlProcess.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace dt::transfer {
namespace {

using Outcome = dt::test::DtctlOutcome;

class DtctlRunNow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    writeConfig(QStringLiteral("remote.db"));
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("einv"))));
    db::Connection store(settings(QStringLiteral("local.db")));
    store.open();
    schema::createOrUpgradeTables(store);
    fixtures::PosFixture pos(store);
    pos.createTables();
    pos.addIssuedInvoice();
    pos.addSaleLine({.seq = 2});
    store.execute(
        QStringLiteral("insert into s_dtlog (stno,item,itmdsc,trndt,usrid,entdt) values "
                       "('001','R01','SA0001',getdate(),'app',getdate())"));
    db::Connection office(settings(QStringLiteral("remote.db")));
    office.open();
    fixtures::PosFixture(office).createTables();
  }

  void writeConfig(const QString& remote) {
    QFile ini(m_dir.filePath(QStringLiteral("store.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[DT]\r\nSTNO=001\r\nSVR1=sqlite\r\nDBNM1=%1\r\nSVR2=sqlite\r\n"
                             "DBNM2=local.db\r\nSetClock=N\r\neInvPath=%2\r\n")
                  .arg(remote, m_dir.filePath(QStringLiteral("einv")))
                  .toUtf8());
  }
  db::ConnectionSettings settings(const QString& file) {
    return fixtures::embeddedSettings(m_dir.filePath(file));
  }
  int count(const QString& file, const QString& sql) {
    db::Connection c(settings(file));
    c.open();
    db::Rowset r = c.query(sql);
    r.first();
    return r.value(0).toInt();
  }
  int requests() {
    return count(QStringLiteral("local.db"),
                 QStringLiteral("select count(*) from s_dtlog where item='R01'"));
  }

  Outcome dtctl(const QStringList& args) {
    return dt::test::runDtctl(
        QStringList{QStringLiteral("--config"), m_dir.filePath(QStringLiteral("store.ini"))} +
        args);
  }

  QTemporaryDir m_dir;
};

TEST_F(DtctlRunNow, RunsTheTaskThenTransfersTheRequestedSlip) {
  const Outcome plain = dtctl({QStringLiteral("run"), QStringLiteral("INVC0501")});
  ASSERT_EQ(plain.exitCode, 0) << plain.err.toStdString();
  EXPECT_FALSE(plain.out.contains(QStringLiteral("資料傳送")));
  EXPECT_EQ(requests(), 1);
  EXPECT_EQ(count(QStringLiteral("remote.db"), QStringLiteral("select count(*) from p_salsth")), 0);

  const Outcome r = dtctl({QStringLiteral("run"), QStringLiteral("--now"),
                           QStringLiteral("--no-clock"), QStringLiteral("INVC0501")});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_GE(lines.size(), 3) << r.out.toStdString();
  EXPECT_EQ(lines.first(), QStringLiteral("INVC0501 處理中..."));
  // The transfer's texts, the run-now's closing message (no error: on stdout), the summary.
  const qsizetype sending = lines.indexOf(QStringLiteral(" 資料傳送中...."));
  ASSERT_GE(sending, 1) << r.out.toStdString();
  ASSERT_GE(lines.size(), sending + 4) << r.out.toStdString();
  EXPECT_EQ(lines[sending + 1], QStringLiteral("銷貨單　SA0001 資料傳送完成.... "));
  EXPECT_EQ(lines[sending + 2], QStringLiteral("程式已執行完成 !"));
  EXPECT_TRUE(lines.last().startsWith(QStringLiteral("C0501: ")) ||
              lines.last() == QStringLiteral("INVC0501: nothing written"))
      << r.out.toStdString();
  EXPECT_FALSE(r.err.contains(QStringLiteral("程式已執行完成 !")));
  EXPECT_EQ(requests(), 0);
  EXPECT_EQ(count(QStringLiteral("remote.db"), QStringLiteral("select count(*) from p_salsth")), 1);
  EXPECT_EQ(count(QStringLiteral("remote.db"), QStringLiteral("select count(*) from p_salstd")), 2);
  EXPECT_EQ(count(QStringLiteral("local.db"),
                  QStringLiteral("select count(*) from s_dtlog3 where sheet='SA0001' and dir='1'")),
            1);
}

TEST_F(DtctlRunNow, AnUnreachableHeadOfficeExitsWithOneAndKeepsTheRequest) {
  writeConfig(QStringLiteral("no/such/folder/remote.db"));
  const Outcome r = dtctl({QStringLiteral("run"), QStringLiteral("--now"),
                           QStringLiteral("--no-clock"), QStringLiteral("INVC0501")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains(QStringLiteral("head-office"))) << r.err.toStdString();
  EXPECT_FALSE(r.out.contains(QStringLiteral("處理中")));
  EXPECT_EQ(requests(), 1);
}

TEST_F(DtctlRunNow, NoClockGoesOnlyWithNow) {
  const Outcome r =
      dtctl({QStringLiteral("run"), QStringLiteral("--no-clock"), QStringLiteral("INVC0501")});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(requests(), 1);
  const Outcome help = dtctl({QStringLiteral("run"), QStringLiteral("--help")});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.out.contains(QStringLiteral("run [--now [--no-clock]] TASKCODE")));
}

}  // namespace
}  // namespace dt::transfer
