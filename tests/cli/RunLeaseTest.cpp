#include "db/Connection.h"
#include "fixtures/PosFixture.h"
#include "schema/ProgramTables.h"
#include "support/DtctlProcess.h"
#include "support/EndedProcess.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

// `dtctl run` takes the store's lease for the length of its run and refuses while another
// process holds it, unless told --force.
namespace dt::cli {
namespace {

class RunLease : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_config = m_dir.filePath(QStringLiteral("store.ini"));
    QFile ini(m_config);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly, QFile::ReadOwner | QFile::WriteOwner));
    ini.write(QStringLiteral("[DT]\r\nSTNO=001\r\nMACID=01\r\nSVR1=sqlite\r\nDBNM1=remote.db\r\n"
                             "SVR2=sqlite\r\nDBNM2=local.db\r\neInvPath=%1\r\n")
                  .arg(m_dir.filePath(QStringLiteral("einv")))
                  .toUtf8());
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("einv"))));
    m_db.setSettings(fixtures::embeddedSettings(m_dir.filePath(QStringLiteral("local.db"))));
    m_db.open();
    schema::createOrUpgradeTables(m_db);
    fixtures::PosFixture fx(m_db);
    fx.createTables();
    fx.addBasics();
  }

  // The lease row's holder as "host/pid", or "" when the lease is free.
  QString holder() {
    db::Rowset r = m_db.query(QStringLiteral("select host, pid from s_dtLease"));
    if (r.isEmpty()) return {};
    r.first();
    return r.text(QStringLiteral("host")) + QLatin1Char('/') + r.text(QStringLiteral("pid"));
  }

  void holdLease(const QString& host, qint64 pid) {
    m_db.execute(QStringLiteral("delete from s_dtLease"));
    m_db.execute(
        QStringLiteral("insert into s_dtLease (stno,macid,host,pid,pstart,started,heartbeat) "
                       "values ('001','01',?,?,'',getdate(),getdate())"),
        {host, pid});
  }

  test::DtctlOutcome dtctl(const QStringList& args) {
    return test::runDtctl(QStringList{QStringLiteral("--config"), m_config} + args);
  }

  QTemporaryDir m_dir;
  QString m_config;
  db::Connection m_db;
};

TEST_F(RunLease, AFreeLeaseIsTakenForTheRunAndGivenBack) {
  struct Case {
    const char* name;
    QString host;  // empty: no row
    qint64 pid;
  };
  const Case cases[] = {
      {"no row", QString(), 0},
      {"a row of a process of this computer that has ended", QSysInfo::machineHostName(),
       fixtures::endedProcess()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.host.isEmpty()) holdLease(c.host, c.pid);
    const test::DtctlOutcome run = dtctl({QStringLiteral("run"), QStringLiteral("INVC0401")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("INVC0401 處理中..."))) << run.out.toStdString();
    EXPECT_EQ(holder(), QString());
  }
}

TEST_F(RunLease, AnotherHolderIsNamedAndOnlyForceRunsTheTask) {
  holdLease(QStringLiteral("till-2"), 4242);
  const test::DtctlOutcome refused = dtctl({QStringLiteral("run"), QStringLiteral("INVC0401")});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_TRUE(refused.err.startsWith(
      QStringLiteral("dtctl: run: store 001, machine 01 is run by process 4242 on till-2 (last "
                     "heartbeat ")))
      << refused.err.toStdString();
  EXPECT_TRUE(refused.err.contains(QStringLiteral("--force"))) << refused.err.toStdString();
  EXPECT_TRUE(refused.out.isEmpty()) << refused.out.toStdString();

  const test::DtctlOutcome forced =
      dtctl({QStringLiteral("run"), QStringLiteral("--force"), QStringLiteral("INVC0401")});
  EXPECT_EQ(forced.exitCode, 0) << forced.err.toStdString();
  EXPECT_TRUE(forced.out.contains(QStringLiteral("INVC0401 處理中...")))
      << forced.out.toStdString();
  // The holder keeps its lease.
  EXPECT_EQ(holder(), QStringLiteral("till-2/4242"));
}

}  // namespace
}  // namespace dt::cli
