#include "cli/ServeFixture.h"

#include <gtest/gtest.h>
#include <QSysInfo>

#include <signal.h>

namespace {

using Serve = dt::test::ServeFixture;
constexpr int kGuardMs = dt::test::kServeGuardMs;

TEST_F(Serve, ASignalStopsItCleanlyWithExitZero) {
  writeStore();
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    QProcess p;
    start(p, {QStringLiteral("serve")});
    QString seen;
    readUntil(p, seen, QStringLiteral("scheduler: 啟動中"));
    ASSERT_TRUE(seen.contains(QStringLiteral("scheduler: 啟動中"))) << seen.toStdString();
    ASSERT_EQ(::kill(static_cast<pid_t>(p.processId()), signal), 0);
    ASSERT_TRUE(p.waitForFinished(kGuardMs));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    seen += QString::fromUtf8(p.readAllStandardOutput());
    const QStringList lines = texts(seen);
    const QString name = signal == SIGTERM ? QStringLiteral("SIGTERM") : QStringLiteral("SIGINT");
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.at(lines.size() - 2),
              QStringLiteral("收到 %1，目前的工作結束後停止").arg(name));
    EXPECT_EQ(lines.last(), QStringLiteral("程式已停止"));
  }
  // Each start left its start log row; the schedule rows are as they were.
  EXPECT_EQ(sql(QStringLiteral("select count(*) as n from s_dtStart where stno='001' and "
                               "macid='01' and remark like 'DT-170203%'")),
            QStringLiteral("n\n2\n"));
  EXPECT_EQ(sql(QStringLiteral("select count(*) as n from m_sysauto2")), QStringLiteral("n\n2\n"));
}

// One store, one runner: a second serve on the same store names the first on stderr and
// ends with 1 without starting its scheduler; once the first has stopped cleanly, the
// lease is free again.
TEST_F(Serve, ASecondServeOnTheStoreNamesTheFirstAndExitsWithOne) {
  writeStore();
  QProcess first;
  start(first, {QStringLiteral("serve")});
  QString seen;
  readUntil(first, seen, QStringLiteral("scheduler: 啟動中"));
  ASSERT_TRUE(seen.contains(QStringLiteral("scheduler: 啟動中"))) << seen.toStdString();
  const QString host = QSysInfo::machineHostName();
  const qint64 pid = first.processId();

  QProcess& second = run({QStringLiteral("serve")});
  EXPECT_EQ(second.exitCode(), 1);
  const QString err = m_err;
  EXPECT_TRUE(err.startsWith(QStringLiteral("dtctl: serve: store 001, machine 01 is already run "
                                            "by process %1 on %2 (last heartbeat ")
                                 .arg(pid)
                                 .arg(host)))
      << err.toStdString();
  EXPECT_TRUE(err.endsWith(QStringLiteral("); stopping\n"))) << err.toStdString();
  EXPECT_TRUE(texts(m_out).contains(
      QStringLiteral("[警告] 此門市已由 %1 的程序 %2 執行排程 !").arg(host).arg(pid)))
      << m_out.toStdString();
  EXPECT_FALSE(m_out.contains(QStringLiteral("啟動中")));

  ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGTERM), 0);
  ASSERT_TRUE(first.waitForFinished(kGuardMs));
  EXPECT_EQ(first.exitCode(), 0);
  EXPECT_EQ(sql(QStringLiteral("select count(*) as n from s_dtLease")), QStringLiteral("n\n0\n"));
  run({QStringLiteral("serve"), QStringLiteral("--for"), QStringLiteral("2")});
  EXPECT_EQ(m_last->exitCode(), 0);
  EXPECT_TRUE(m_out.contains(QStringLiteral("scheduler: 啟動中"))) << m_out.toStdString();
}

// The process lives at a chosen time: the stamps, the server time and the start time of the
// scheduler all come from it.
TEST_F(Serve, StartsUpAsTheWindowDoesAndStopsAfterForSeconds) {
  writeStore();
  QProcess p;
  start(p, {QStringLiteral("serve"), QStringLiteral("--for"), QStringLiteral("3")},
        QStringLiteral("2017-02-03 07:58:20"));
  ASSERT_TRUE(p.waitForFinished(kGuardMs));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  const QString output = QString::fromUtf8(p.readAllStandardOutput());
  for (const QString& line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    EXPECT_TRUE(line.startsWith(QStringLiteral("2017-02-03 07:58:2"))) << line.toStdString();
  }
  EXPECT_EQ(texts(output),
            (QStringList{QStringLiteral("資料傳輸程式v2.0_170203 啟動，設定檔 ") + m_config,
                         QStringLiteral("store database: 連線正常"),
                         QStringLiteral("schedule: started 07:58, no tick yet"),
                         QStringLiteral("scheduler: 啟動中"),
                         QStringLiteral("執行時間已到，目前的工作結束後停止"),
                         QStringLiteral("程式已停止")}));
  EXPECT_EQ(sql(QStringLiteral("select CONVERT(varchar(10), entdt, 111) as d from s_dtStart")),
            QStringLiteral("d\n2017/02/03\n"));
}

TEST_F(Serve, MissingOrIncompleteConfigurationIsReportedWithExitOne) {
  struct Case {
    const char* name;
    QByteArray body;  // empty: no configuration file at all
    QStringList warnings;
  };
  const Case cases[] = {
      {"no file", QByteArray(), {QStringLiteral("[警告]  尚未設定參數 !! ")}},
      {"empty section",
       "",
       {QStringLiteral("[警告] [店號]參數未輸入!!"), QStringLiteral("[警告] [機號]參數未輸入!"),
        QStringLiteral("[警告] [遠端伺服器]參數未輸入!"),
        QStringLiteral("[警告] [遠端資料庫]參數未輸入!"),
        QStringLiteral("[警告] [本機資料庫]參數未輸入!"),
        QStringLiteral("[警告] [計時器]未輸入!")}},
      {"timer missing",
       "STNO=001\r\nMACID=01\r\nSVR1=sqlite\r\nDBNM1=r.db\r\nSVR2=sqlite\r\nDBNM2=l.db\r\n",
       {QStringLiteral("[警告] [計時器]未輸入!")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(m_config);
    if (!c.body.isNull()) writeConfig(c.body);
    const QProcess& p = run({QStringLiteral("serve")});
    EXPECT_EQ(p.exitCode(), 1);
    QStringList expected{QStringLiteral("資料傳輸程式v2.0_170203 啟動，設定檔 ") + m_config};
    expected << c.warnings << QStringLiteral("排程未啟動，程式結束");
    EXPECT_EQ(texts(m_out), expected);
  }
  // Nothing was started, so no database was made.
  EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("l.db"))));
}

// A value that is no number ends the start-up with the error box's text; nothing runs.
TEST_F(Serve, AFaultyNumberEndsTheStartUpWithItsError) {
  writeConfig(
      "STNO=001\r\nMACID=01\r\nSVR1=sqlite\r\nDBNM1=r.db\r\nSVR2=sqlite\r\nDBNM2=l.db\r\n"
      "PRMIN=abc\r\nOUTimer=5\r\n");
  run({QStringLiteral("serve")});
  EXPECT_EQ(m_last->exitCode(), 1);
  const QStringList lines = texts(m_out);
  ASSERT_EQ(lines.size(), 3) << m_out.toStdString();
  EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("[錯誤] "))) << lines.at(1).toStdString();
  EXPECT_TRUE(lines.at(1).contains(QStringLiteral("abc"))) << lines.at(1).toStdString();
}

// The local database cannot be opened: the start-up reports it and the start-up step shows
// the failure on the local label, as the window does; the process keeps trying until told
// to stop (or until the wait is over, see ServeExitTest).
TEST_F(Serve, AnUnreachableLocalDatabaseIsShownOnItsLabel) {
  writeConfig(
      "STNO=001\r\nMACID=01\r\nSVR1=sqlite\r\nDBNM1=r.db\r\nSVR2=sqlite\r\n"
      "DBNM2=no/such/folder/l.db\r\nOUTimer=5\r\nSetClock=N\r\n");
  QProcess p;
  start(p, {QStringLiteral("serve")});
  QString seen;
  readUntil(p, seen, QStringLiteral("store database:"));
  ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
  ASSERT_TRUE(p.waitForFinished(kGuardMs));
  EXPECT_EQ(p.exitCode(), 0);
  seen += QString::fromUtf8(p.readAllStandardOutput());
  const QStringList lines = texts(seen);
  ASSERT_GE(lines.size(), 3) << seen.toStdString();
  EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("[錯誤] "))) << seen.toStdString();
  EXPECT_EQ(lines.at(2), QStringLiteral("store database: 連線失敗"));
  EXPECT_FALSE(seen.contains(QStringLiteral("啟動中")));
}

// --for takes a finite number of seconds above zero; anything else is a wrong command line,
// named on stderr, and nothing starts. Both spellings of the option are read alike.
TEST_F(Serve, ForRefusesWhatIsNoPositiveFiniteNumberOfSeconds) {
  const char* const bad[] = {"nan", "NaN", "-nan", "+nan",  "inf", "-inf", "+inf", "Infinity",
                             "-1",  "0",   "-0",   "1e400", "3e6", "abc",  "5s",   ""};
  for (const char* value : bad) {
    const QString text = QString::fromLatin1(value);
    for (const QStringList& args :
         {QStringList{QStringLiteral("serve"), QStringLiteral("--for"), text},
          QStringList{QStringLiteral("serve"), QStringLiteral("--for=") + text}}) {
      SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
      QProcess& p = run(args);
      EXPECT_EQ(p.exitCode(), 2);
      EXPECT_TRUE(m_out.isEmpty()) << m_out.toStdString();
      const QString err = m_err;
      EXPECT_TRUE(err.startsWith(QStringLiteral("dtctl: serve: --for needs a number of seconds")))
          << err.toStdString();
      EXPECT_TRUE(err.contains(QLatin1Char('\'') + text + QLatin1Char('\''))) << err.toStdString();
    }
  }
}

TEST_F(Serve, WrongArgumentsExitWithTwoAndHelpExplainsTheOptions) {
  for (const QStringList& args :
       {QStringList{QStringLiteral("serve"), QStringLiteral("--for")},
        QStringList{QStringLiteral("serve"), QStringLiteral("--for"), QStringLiteral("soon")},
        QStringList{QStringLiteral("serve"), QStringLiteral("--for"), QStringLiteral("-1")},
        QStringList{QStringLiteral("serve"), QStringLiteral("now")}}) {
    const QProcess& p = run(args);
    EXPECT_EQ(p.exitCode(), 2) << args.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(m_out.isEmpty());
  }
  run({QStringLiteral("serve"), QStringLiteral("--help")});
  EXPECT_EQ(m_last->exitCode(), 0);
  EXPECT_TRUE(m_out.contains(QStringLiteral("--for SECONDS")));
  EXPECT_TRUE(m_out.contains(QStringLiteral("--no-clock")));
}

// Each failure a task logged is an error line of its own, under the journal with the error
// priority. The clock runs sixty times as fast, so the first schedule tick (one minute) and
// the runner follow within a second or two.
TEST_F(Serve, EachFailureATaskLoggedIsAnErrorLine) {
  writeConfig(
      "STNO=001\r\nMACID=01\r\nSVR1=sqlite\r\nDBNM1=remote.db\r\nSVR2=sqlite\r\n"
      "DBNM2=local.db\r\nOUTimer=1\r\nSetClock=N\r\neInvPath=" +
      m_dir.filePath(QStringLiteral("no-such-folder")).toUtf8() + "\r\n");
  ASSERT_EQ(run({QStringLiteral("schema")}).exitCode(), 0);
  ASSERT_EQ(sql(QStringLiteral(
                "insert into m_sysauto2 (macid,stno,prgnm,seq,btime,etime,act,w0,w1,w2,w3,w4,"
                "w5,w6) values ('01','001','INVD0401',1,'0000','2359','1',1,1,1,1,1,1,1)")),
            QString());
  m_env.insert(QStringLiteral("JOURNAL_STREAM"), QStringLiteral("8:12345"));
  QProcess p;
  start(p, {QStringLiteral("serve"), QStringLiteral("--for"), QStringLiteral("240")},
        QStringLiteral("2017-02-03 07:58:20 x60"));
  ASSERT_TRUE(p.waitForFinished(kGuardMs));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  const QString output = QString::fromUtf8(p.readAllStandardOutput());
  const QStringList failures =
      output.split(QLatin1Char('\n')).filter(QStringLiteral("INVD0401 failed: "));
  ASSERT_FALSE(failures.isEmpty()) << output.toStdString();
  for (const QString& line : failures) {
    EXPECT_TRUE(line.startsWith(
        QStringLiteral("<3>INVD0401 failed: s_dtlog3 dir 9, Error: 找不到電子發票產檔目錄")))
        << line.toStdString();
  }
}

}  // namespace
