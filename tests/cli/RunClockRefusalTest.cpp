// `dtctl run --now` sets the computer's clock from the head office before it transfers a
// requested slip. Where the system refuses, it says so on stderr and transfers the slip all
// the same. The test takes the clock privilege away first, so nothing here can set it.
#include "db/Connection.h"
#include "fixtures/PosFixture.h"
#include "schema/ProgramTables.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

const QStringList kWithoutClockPrivilege{
    QStringLiteral("setpriv"), QStringLiteral("--bounding-set"), QStringLiteral("-sys_time")};
constexpr int kGuardMs = 120000;

// Whether a process behind kWithoutClockPrivilege lacks CAP_SYS_TIME (bit 25).
bool clockPrivilegeTakenAway() {
  QProcess p;
  p.start(kWithoutClockPrivilege.first(),
          kWithoutClockPrivilege.mid(1) +
              QStringList{QStringLiteral("cat"), QStringLiteral("/proc/self/status")});
  if (!p.waitForFinished(kGuardMs) || p.exitCode() != 0) return false;
  for (const QString& line : QString::fromLatin1(p.readAllStandardOutput()).split('\n')) {
    bool ok = false;
    if (line.startsWith(QStringLiteral("CapEff:"))) {
      return (line.mid(7).trimmed().toULongLong(&ok, 16) & (1ULL << 25)) == 0 && ok;
    }
  }
  return false;
}

TEST(RunClockRefusal, ARefusedClockIsSaidOnStderrAndTheSlipIsTransferred) {
  if (!clockPrivilegeTakenAway()) GTEST_SKIP() << "setpriv cannot take the clock privilege away";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const auto settings = [&](const QString& file) {
    return dt::fixtures::embeddedSettings(dir.filePath(file));
  };
  {
    dt::db::Connection store(settings(QStringLiteral("local.db")));
    store.open();
    dt::schema::createOrUpgradeTables(store);
    dt::fixtures::PosFixture pos(store);
    pos.createTables();
    pos.addIssuedInvoice();
    pos.addSaleLine({.seq = 2});
    store.execute(
        QStringLiteral("insert into s_dtlog (stno,item,itmdsc,trndt,usrid,entdt) values "
                       "('001','R01','SA0001',getdate(),'app',getdate())"));
    dt::db::Connection office(settings(QStringLiteral("remote.db")));
    office.open();
    dt::fixtures::PosFixture(office).createTables();
  }
  QFile ini(dir.filePath(QStringLiteral("store.ini")));
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly, QFile::ReadOwner | QFile::WriteOwner));
  ini.write(QStringLiteral("[DT]\r\nSTNO=001\r\nSVR1=sqlite\r\nDBNM1=remote.db\r\nSVR2=sqlite\r\n"
                           "DBNM2=local.db\r\nSetClock=Y\r\neInvPath=%1\r\n")
                .arg(dir.filePath(QStringLiteral("einv")))
                .toUtf8());
  ini.close();
  ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("einv"))));

  QProcess p;
  p.setWorkingDirectory(dir.path());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("TMPDIR"), dir.path());
  p.setProcessEnvironment(env);
  p.start(
      kWithoutClockPrivilege.first(),
      kWithoutClockPrivilege.mid(1) +
          QStringList{QStringLiteral(DT_DTCTL_PATH), QStringLiteral("--config"), ini.fileName(),
                      QStringLiteral("run"), QStringLiteral("--now"), QStringLiteral("INVC0501")});
  ASSERT_TRUE(p.waitForFinished(kGuardMs));
  const QString out = QString::fromUtf8(p.readAllStandardOutput());
  const QString err = QString::fromUtf8(p.readAllStandardError());
  EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
  EXPECT_EQ(err.count(QStringLiteral("the computer's clock was not set")), 1) << err.toStdString();
  EXPECT_TRUE(err.contains(QStringLiteral(
      "dtctl: warning: the computer's clock was not set: Operation not permitted\n")))
      << err.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("銷貨單　SA0001 資料傳送完成"))) << out.toStdString();
}

}  // namespace
