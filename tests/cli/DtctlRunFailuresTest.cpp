// `dtctl run` on tasks that log a failure: the exit status and the failure on stderr.
#include "db/Connection.h"
#include "fixtures/PosFixture.h"
#include "schema/ProgramTables.h"
#include "support/DtctlProcess.h"
#include "support/FtpServerFixture.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>

namespace {

using Outcome = dt::test::DtctlOutcome;

class DtctlRunFailures : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_root = m_dir.filePath(QStringLiteral("einv"));
    ASSERT_TRUE(QDir().mkpath(m_root + QStringLiteral("/C0401/SRC")));
    dt::db::Connection local(
        dt::fixtures::embeddedSettings(m_dir.filePath(QStringLiteral("local.db"))));
    local.open();
    dt::schema::createOrUpgradeTables(local);
  }

  // Runs `code` on a configuration with these e-invoice and FTP values.
  Outcome run(const QString& code, const QString& eInvPath, const QString& host, int port,
              const QString& password, const QString& ftpPath = QStringLiteral("store"),
              const QStringList& options = {}) {
    const QString config = m_dir.filePath(QStringLiteral("store.ini"));
    QFile ini(config);
    EXPECT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(QStringLiteral("[DT]\r\nSTNO=001\r\nSVR1=sqlite\r\nDBNM1=remote.db\r\nSVR2="
                             "sqlite\r\nDBNM2=local.db\r\neInvPath=%1\r\n"
                             "eFTPIP=%2\r\neFTPPort=%3\r\neFTPACC=%4\r\neFTPPWD=%5\r\n"
                             "eFTPPath=%6\r\neFTPTimeout=5\r\neFTPDataTimeout=5\r\n")
                  .arg(eInvPath, host)
                  .arg(port)
                  .arg(m_server.user(), password, ftpPath)
                  .toUtf8());
    ini.close();
    ini.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return dt::test::runDtctl(
        QStringList{QStringLiteral("--config"), config, QStringLiteral("run")} + options +
            QStringList{code},
        m_dir.filePath(QStringLiteral("tmp")));
  }

  // A port of 127.0.0.1 where nothing listens.
  static int closedPort() {
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost));
    const int port = probe.serverPort();
    probe.close();
    return port;
  }

  QTemporaryDir m_dir;
  QString m_root;
  dt::test::FtpServerFixture m_server;
};

TEST_F(DtctlRunFailures, EachLoggedFailureExitsOneWithItsLineOnStderr) {
  const QString wrongPassword = QStringLiteral("Wr0ng-Secret");
  const struct {
    const char* name;
    QString code, eInvPath, host;
    int port;
    QString password, ftpPath;
    QString expected;  // a line of stderr starts with it
  } cases[] = {
      {"refused login", QStringLiteral("INVUPLOAD"), m_root, m_server.host(), m_server.port(),
       wrongPassword, QStringLiteral("store"),
       QStringLiteral("INVUPLOAD: s_dtlog3 dir 9, Error: FTP連線失敗: FTP 登入失敗: 530")},
      {"server down", QStringLiteral("INVUPLOAD"), m_root, m_server.host(), closedPort(),
       m_server.password(), QStringLiteral("store"),
       QStringLiteral("INVUPLOAD: s_dtlog3 dir 9, Error: FTP連線失敗: 無法連線 FTP 伺服器")},
      {"unknown host", QStringLiteral("INVUPLOAD"), m_root, QStringLiteral("no-such-host.invalid"),
       21, m_server.password(), QStringLiteral("store"),
       QStringLiteral("INVUPLOAD: s_dtlog3 dir 9, Error: FTP連線失敗: 無法連線 FTP 伺服器")},
      {"missing directory", QStringLiteral("INVUPLOAD"), m_root, m_server.host(), m_server.port(),
       m_server.password(), QStringLiteral("store"),
       QStringLiteral("INVUPLOAD: s_dtlog3 dir 8, FTP_ERR: FTP查無store目錄")},
      {"missing eInvPath", QStringLiteral("INVD0401"), m_dir.filePath(QStringLiteral("none")),
       m_server.host(), m_server.port(), m_server.password(), QStringLiteral("store"),
       QStringLiteral("INVD0401: s_dtlog3 dir 9, Error: 找不到電子發票產檔目錄")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome r = run(c.code, c.eInvPath, c.host, c.port, c.password, c.ftpPath);
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    const QStringList lines = r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << r.err.toStdString();
    EXPECT_TRUE(lines.first().startsWith(c.expected)) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(wrongPassword));
    EXPECT_FALSE(r.err.contains(m_server.password()));
  }
}

TEST_F(DtctlRunFailures, ASuccessfulUploadExitsZeroWithItsSummary) {
  m_server.makeDir(QStringLiteral("store/C0401/SRC"));
  const Outcome r = run(QStringLiteral("INVUPLOAD"), m_root, m_server.host(), m_server.port(),
                        m_server.password());
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
  EXPECT_TRUE(r.out.endsWith(QStringLiteral("\nINVUPLOAD: 0 sent, 0 left\n")))
      << r.out.toStdString();
}

}  // namespace
