#include "cli/ServeFixture.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <iostream>

#include <signal.h>
#include <unistd.h>

// How `dtctl serve` ends when it cannot do its work, and how its lines look to a service
// manager: a configuration it cannot use ends it at once with 1 and the reason on stderr, a
// store database that stays unreachable ends it with 75 after the wait, and under systemd
// every line carries its priority instead of a time stamp.
namespace {

using dt::test::ServeFixture;

constexpr const char* kStore =
    "STNO=001\r\nMACID=01\r\nSVR1=sqlite\r\nDBNM1=r.db\r\nSVR2=sqlite\r\nDBNM2=l.db\r\n";

// Whether a process started behind `wrapper` runs without the capability `bit` (25 sets the
// clock, 1 and 2 read any file). Tests that rely on a refusal skip when it does not.
bool runsWithout(const QStringList& wrapper, int bit) {
  QProcess p;
  p.start(wrapper.first(),
          wrapper.mid(1) + QStringList{QStringLiteral("cat"), QStringLiteral("/proc/self/status")});
  if (!p.waitForFinished(dt::test::kServeGuardMs) || p.exitCode() != 0) return false;
  for (const QString& line : QString::fromLatin1(p.readAllStandardOutput()).split('\n')) {
    if (!line.startsWith(QStringLiteral("CapEff:"))) continue;
    bool ok = false;
    const qulonglong caps = line.mid(7).trimmed().toULongLong(&ok, 16);
    return ok && (caps & (1ULL << bit)) == 0;
  }
  return false;
}

const QStringList kWithoutClockPrivilege{
    QStringLiteral("setpriv"), QStringLiteral("--bounding-set"), QStringLiteral("-sys_time")};
const QStringList kWithoutReadPrivilege{QStringLiteral("setpriv"), QStringLiteral("--bounding-set"),
                                        QStringLiteral("-dac_override,-dac_read_search")};
constexpr int kCapSysTime = 25;
constexpr int kCapDacOverride = 1;

using ServeExit = ServeFixture;

TEST_F(ServeExit, AConfigurationItCannotUseEndsItWithOneAndTheReasonOnStderr) {
  enum class File { Written, Missing, Folder, Unreadable };
  struct Case {
    const char* name;
    File file;
    QByteArray body;
    QStringList named;  // what the one stderr line must name besides the file
  };
  const QByteArray store(kStore);
  const Case cases[] = {
      {"timer no number", File::Written, store + "OUTimer=abc\r\n", {"OUTimer", "'abc'"}},
      {"timer below zero", File::Written, store + "OUTimer=-5\r\n", {"OUTimer", "'-5'"}},
      {"timer zero", File::Written, store + "OUTimer=0\r\n", {"OUTimer", "'0'"}},
      {"timer missing", File::Written, store, {"missing", "OUTimer"}},
      {"store and machine missing",
       File::Written,
       "SVR1=sqlite\r\nDBNM1=r.db\r\nDBNM2=l.db\r\nOUTimer=5\r\n",
       {"missing", "STNO, MACID"}},
      {"no file", File::Missing, {}, {"not found"}},
      {"a folder of that name", File::Folder, {}, {"cannot read", "Is a directory"}},
      {"no permission",
       File::Unreadable,
       store + "OUTimer=5\r\n",
       {"cannot read", "Permission denied"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(m_config);
    QDir(m_config).removeRecursively();
    m_wrapper.clear();
    if (c.file == File::Written || c.file == File::Unreadable) writeConfig(c.body);
    if (c.file == File::Folder) {
      ASSERT_TRUE(QDir().mkdir(m_config, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    if (c.file == File::Unreadable && ::geteuid() == 0) {
      // Root reads every file; without the two capabilities it is refused like anyone.
      if (!runsWithout(kWithoutReadPrivilege, kCapDacOverride)) {
        std::cerr << "skipped: setpriv cannot take the file privileges away here\n";
        continue;
      }
      m_wrapper = kWithoutReadPrivilege;
    }
    if (c.file == File::Unreadable) {
      ASSERT_TRUE(QFile::setPermissions(m_config, QFile::Permissions()));
    }
    run({QStringLiteral("serve")});
    EXPECT_EQ(m_last->exitCode(), 1);
    EXPECT_TRUE(m_err.startsWith(QStringLiteral("dtctl: serve: "))) << m_err.toStdString();
    EXPECT_EQ(m_err.count(QLatin1Char('\n')), 1) << m_err.toStdString();
    EXPECT_TRUE(m_err.contains(m_config)) << m_err.toStdString();
    for (const QString& word : c.named) {
      EXPECT_TRUE(m_err.contains(word)) << word.toStdString() << " in " << m_err.toStdString();
    }
    // A file it may not read is said as such, not as a file without values.
    EXPECT_FALSE(m_out.contains(QStringLiteral("參數未輸入")) && c.file == File::Unreadable);
    EXPECT_FALSE(m_out.contains(QStringLiteral("尚未設定參數")) && c.file == File::Folder);
  }
  // Nothing was started, so no database was made.
  EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("l.db"))));
}

// A store database that does not answer is tried again until the wait (shortened here) is
// over; then serve ends with 75 so that the service manager starts it again later.
TEST_F(ServeExit, AStoreDatabaseStillUnreachableAfterTheWaitEndsItWithSeventyFive) {
  writeConfig(QByteArray(kStore).replace("DBNM2=l.db", "DBNM2=no/such/folder/l.db") +
              "OUTimer=5\r\nSetClock=N\r\n");
  m_env.insert(QStringLiteral("DT_SERVE_DB_WAIT_SECONDS"), QStringLiteral("2"));
  run({QStringLiteral("serve")});
  EXPECT_EQ(m_last->exitCode(), 75);
  EXPECT_TRUE(m_err.startsWith(QStringLiteral("dtctl: serve: the store database ")))
      << m_err.toStdString();
  EXPECT_TRUE(m_err.contains(QStringLiteral("still unreachable after 2 seconds")))
      << m_err.toStdString();
  const QStringList lines = texts(m_out);
  EXPECT_GE(lines.count(QStringLiteral("store database: 連線失敗")), 2) << m_out.toStdString();
  EXPECT_FALSE(m_out.contains(QStringLiteral("啟動中")));
}

// A store database that answers during the wait (its server came up late) is used: the
// scheduler starts as if nothing had happened.
TEST_F(ServeExit, AStoreDatabaseThatAnswersDuringTheWaitIsUsed) {
  const QString later = m_dir.filePath(QStringLiteral("later"));
  writeConfig(QByteArray(kStore).replace("DBNM2=l.db", "DBNM2=" + later.toUtf8() + "/l.db") +
              "OUTimer=5\r\nSetClock=N\r\n");
  m_env.insert(QStringLiteral("DT_SERVE_DB_WAIT_SECONDS"), QStringLiteral("20"));
  QProcess p;
  start(p, {QStringLiteral("serve")});
  QString seen;
  readUntil(p, seen, QStringLiteral("store database: 連線失敗"));
  ASSERT_TRUE(QDir().mkpath(later));
  readUntil(p, seen, QStringLiteral("scheduler: 啟動中"));
  ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
  ASSERT_TRUE(p.waitForFinished(dt::test::kServeGuardMs));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  const QStringList lines = texts(seen + QString::fromUtf8(p.readAllStandardOutput()));
  const qsizetype failed = lines.indexOf(QStringLiteral("store database: 連線失敗"));
  const qsizetype connected = lines.indexOf(QStringLiteral("store database: 連線正常"));
  ASSERT_GE(failed, 0) << seen.toStdString();
  EXPECT_GT(connected, failed) << seen.toStdString();
  EXPECT_TRUE(lines.contains(QStringLiteral("scheduler: 啟動中"))) << seen.toStdString();
}

// Under systemd the journal stamps the lines itself and reads their priority from "<n>".
TEST_F(ServeExit, UnderTheJournalLinesCarryAPriorityInsteadOfAStamp) {
  writeStore();
  m_env.insert(QStringLiteral("JOURNAL_STREAM"), QStringLiteral("8:12345"));
  run({QStringLiteral("serve"), QStringLiteral("--for"), QStringLiteral("2")});
  EXPECT_EQ(m_last->exitCode(), 0) << m_err.toStdString();
  QStringList lines = m_out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 6) << m_out.toStdString();
  EXPECT_TRUE(lines.at(2).startsWith(QStringLiteral("<6>schedule: started ")))
      << m_out.toStdString();
  lines.removeAt(2);
  EXPECT_EQ(lines,
            (QStringList{QStringLiteral("<6>資料傳輸程式v2.0_170203 啟動，設定檔 ") + m_config,
                         QStringLiteral("<6>store database: 連線正常"),
                         QStringLiteral("<6>scheduler: 啟動中"),
                         QStringLiteral("<6>執行時間已到，目前的工作結束後停止"),
                         QStringLiteral("<6>程式已停止")}));

  writeConfig(QByteArray(kStore) + "OUTimer=abc\r\n");
  run({QStringLiteral("serve")});
  EXPECT_EQ(m_last->exitCode(), 1);
  lines = m_out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 3) << m_out.toStdString();
  EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("<3>[錯誤] "))) << m_out.toStdString();
  EXPECT_EQ(lines.at(2), QStringLiteral("<3>排程未啟動，程式結束"));
  EXPECT_TRUE(m_err.startsWith(QStringLiteral("<3>dtctl: serve: "))) << m_err.toStdString();

  QFile::remove(m_config);
  run({QStringLiteral("serve")});
  EXPECT_TRUE(m_out.contains(QStringLiteral("\n<4>[警告]  尚未設定參數 !! \n")))
      << m_out.toStdString();
}

// The system refuses to set the clock (the test takes the privilege away, so nothing here
// can set it): serve says so once, although the start log and the start-up step both try.
TEST_F(ServeExit, ARefusedClockSettingIsSaidOnce) {
  if (!runsWithout(kWithoutClockPrivilege, kCapSysTime)) {
    GTEST_SKIP() << "setpriv cannot take the clock privilege away here";
  }
  writeStore();
  writeConfig(QByteArray(kStore).replace("r.db", "remote.db").replace("l.db", "local.db") +
              "OUTimer=5\r\nSetClock=Y\r\n");
  m_wrapper = kWithoutClockPrivilege;
  run({QStringLiteral("serve"), QStringLiteral("--for"), QStringLiteral("2")});
  EXPECT_EQ(m_last->exitCode(), 0) << m_err.toStdString();
  const QStringList lines = texts(m_out);
  const QStringList told =
      lines.filter(QStringLiteral("clock: the computer's clock was not set: "));
  ASSERT_EQ(told.size(), 1) << m_out.toStdString();
  EXPECT_TRUE(told.first().endsWith(QStringLiteral("Operation not permitted")))
      << m_out.toStdString();
  EXPECT_TRUE(lines.contains(QStringLiteral("scheduler: 啟動中"))) << m_out.toStdString();
}

}  // namespace
