#pragma once

#include <gtest/gtest.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>

// Runs `dtctl serve` as a service manager does: on a store whose two connections are
// embedded databases in a temporary folder, with the clock switch off, stopped by a signal.
// Waits are generous guards against a hanging process, never measurements.
namespace dt::test {

inline constexpr int kServeGuardMs = 60000;

inline const QRegularExpression kServeStamp(
    QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d "));

class ServeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_config = m_dir.filePath(QStringLiteral("store.ini"));
  }

  void writeConfig(const QByteArray& body) {
    QFile ini(m_config);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly, QFile::ReadOwner | QFile::WriteOwner));
    ini.write("[DT]\r\n" + body);
  }

  // A complete store: schedule rows in its database, the clock switch off.
  void writeStore(const QByteArray& periodMinutes = "5") {
    writeConfig(
        "STNO=001\r\nMACID=01\r\nSVR1=sqlite\r\nDBNM1=remote.db\r\nSVR2=sqlite\r\n"
        "DBNM2=local.db\r\nOUTimer=" +
        periodMinutes + "\r\nSetClock=N\r\n");
    ASSERT_EQ(run({QStringLiteral("schema")}).exitCode(), 0);
    ASSERT_EQ(sql(QStringLiteral(
                  "insert into m_sysauto2 (macid,stno,prgnm,seq,btime,etime,act,w0,w1,w2,w3,w4,"
                  "w5,w6) values ('01','001','INVC0401',1,'0000','2359','1',1,1,1,1,1,1,1) "
                  "insert into m_sysauto2 (macid,stno,prgnm,seq,btime,etime,act,w0,w1,w2,w3,w4,"
                  "w5,w6) values ('01','001','INVUPLOAD',2,'0800','0900','*',1,1,1,1,1,1,1)")),
              QString());
  }

  // The environment of every dtctl the test starts: its own TMPDIR, never the journal of
  // whoever runs the tests (unless a test sets JOURNAL_STREAM itself), and m_env on top.
  QProcessEnvironment environment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), m_dir.filePath(QStringLiteral("tmp")));
    QDir().mkpath(m_dir.filePath(QStringLiteral("tmp")));
    env.remove(QStringLiteral("JOURNAL_STREAM"));
    for (auto it = m_env.cbegin(); it != m_env.cend(); ++it) env.insert(it.key(), it.value());
    return env;
  }

  // Starts dtctl --config <store> `args`, optionally under faketime, behind m_wrapper (a
  // command and its arguments that run dtctl, such as setpriv) when one is set.
  void start(QProcess& p, const QStringList& args, const QString& fakeTime = QString()) {
    QProcessEnvironment env = environment();
    QStringList command{QStringLiteral(DT_DTCTL_PATH), QStringLiteral("--config"), m_config};
    command += args;
    if (!fakeTime.isEmpty()) {
      // faketime preloads its library ahead of everything; a sanitizer build of dtctl would
      // refuse to start unless told that this order is fine.
      const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
      env.insert(QStringLiteral("ASAN_OPTIONS"),
                 (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) +
                     QStringLiteral("verify_asan_link_order=0"));
      command = QStringList{QStringLiteral("faketime"), QStringLiteral("-f"),
                            QLatin1Char('@') + fakeTime} +
                command;
    }
    command = m_wrapper + command;
    p.setProcessEnvironment(env);
    p.start(command.takeFirst(), command);
    ASSERT_TRUE(p.waitForStarted(kServeGuardMs));
  }

  // Runs dtctl to its end; m_out and m_err hold what it printed.
  QProcess& run(const QStringList& args) {
    m_last = std::make_unique<QProcess>();
    start(*m_last, args);
    EXPECT_TRUE(m_last->waitForFinished(kServeGuardMs));
    m_out = QString::fromUtf8(m_last->readAllStandardOutput());
    m_err = QString::fromUtf8(m_last->readAllStandardError());
    return *m_last;
  }

  // The output of `dtctl sql -Q text`, or its error.
  QString sql(const QString& text) {
    QProcess& p = run({QStringLiteral("sql"), QStringLiteral("-Q"), text});
    return p.exitCode() == 0 ? m_out : QStringLiteral("failed: ") + m_err;
  }

  // Reads the process's output until a line contains `text`; the output so far.
  static QString readUntil(QProcess& p, QString& seen, const QString& text) {
    QDeadlineTimer guard(kServeGuardMs);
    while (!seen.contains(text) && !guard.hasExpired() && p.state() == QProcess::Running) {
      p.waitForReadyRead(500);
      seen += QString::fromUtf8(p.readAllStandardOutput());
    }
    seen += QString::fromUtf8(p.readAllStandardOutput());
    return seen;
  }

  // Lines without their time stamps; every line must carry one.
  static QStringList texts(const QString& output) {
    QStringList result;
    for (QString line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
      EXPECT_TRUE(kServeStamp.match(line).hasMatch()) << line.toStdString();
      result << line.mid(20);
    }
    return result;
  }

  QTemporaryDir m_dir;
  QString m_config;
  QHash<QString, QString> m_env;  // set for every dtctl the test starts
  QStringList m_wrapper;          // the command dtctl runs behind, none when empty
  std::unique_ptr<QProcess> m_last;
  QString m_out;
  QString m_err;
};

}  // namespace dt::test
