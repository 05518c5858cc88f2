// `dtctl run INVUPLOAD` as an operator starts it: its own process, the configuration's local
// database, a real FTP server.
#include "db/Connection.h"
#include "fixtures/PosFixture.h"
#include "logs/InvoiceLog.h"
#include "schema/ProgramTables.h"
#include "support/FtpServerFixture.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace dt::upload {
namespace {

// Runs the dtctl executable as its own process against a live FTP server and a local embedded
// database named in the configuration, then checks the uploaded bytes, the printed lines, the
// archived copy and the status row.
TEST(DtctlUpload, RunsTheUploadOfTheConfiguredStore) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  dt::test::FtpServerFixture server;
  server.makeDir(QStringLiteral("store/C0401/SRC"));
  const QString root = dir.filePath(QStringLiteral("einv"));
  // SRC and BAK under C0401 are made before the run: the run reads the file from SRC, and the test
  // later expects a copy under a day folder in BAK.
  ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/C0401/SRC")));
  ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/C0401/BAK")));
  const QString config = dir.filePath(QStringLiteral("store.ini"));
  {
    QFile ini(config);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // SVR2 and DBNM2 point the process at the same local.db that this test opens below, so the log
    // row inserted there is the one the run finds.
    ini.write(QStringLiteral("[DT]\r\nSTNO=001\r\nSVR2=sqlite\r\nDBNM2=local.db\r\neInvPath=%1\r\n"
                             "eFTPIP=%2\r\neFTPPort=%3\r\neFTPACC=%4\r\neFTPPWD=%5\r\n"
                             "eFTPPath=store\r\neFTPTimeout=5\r\neFTPDataTimeout=5\r\n")
                  .arg(root, server.host())
                  .arg(server.port())
                  .arg(server.user(), server.password())
                  .toUtf8());
  }
  const QString name = QStringLiteral("12345678_AB12345678_20170203140509.xml");
  {
    QFile xml(root + QStringLiteral("/C0401/SRC/") + name);
    ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
    xml.write("<Invoice>\n</Invoice>\n");
  }
  // The tables are created before the insert so that s_invuplog exists; the row's filnm is the XML
  // file's name, which ties the log entry to the file written above.
  db::Connection local(fixtures::embeddedSettings(dir.filePath(QStringLiteral("local.db"))));
  local.open();
  schema::createOrUpgradeTables(local);
  local.execute(
      QStringLiteral("insert into s_invuplog (stno,serial,invno,salno,ssts,filnm,sts2,remak,usrid,"
                     "entdt) values ('001',1,'AB12345678','SA0001','C0401',?,'1','產檔成功','DT',"
                     "getdate())"),
      {name});

  QProcess p;
  p.start(QStringLiteral(DT_DTCTL_PATH),
          {QStringLiteral("--config"), config, QStringLiteral("run"), QStringLiteral("INVUPLOAD")});
  // A hung process ends the test at this assert after 60 seconds instead of blocking it.
  ASSERT_TRUE(p.waitForFinished(60000));
  const QString out = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

  // The file was written with LF line ends and must arrive with CRLF, so the check also covers a
  // text-mode transfer.
  EXPECT_EQ(server.fileBytes(QStringLiteral("store/C0401/SRC/") + name),
            QByteArray("<Invoice>\r\n</Invoice>\r\n"));
  // SkipEmptyParts drops the empty piece after the final newline, so five printed lines give
  // exactly five entries.
  const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // The runner's own text, then the task's two, then the summary per type and in total.
  ASSERT_EQ(lines.size(), 5) << out.toStdString();
  EXPECT_EQ(lines.at(0), QStringLiteral("INVUPLOAD 處理中..."));
  EXPECT_TRUE(lines.at(1).endsWith(QStringLiteral(" 電子發票上傳至加值中心..")));
  EXPECT_TRUE(lines.at(2).endsWith(QStringLiteral(" C0401 1/1 上傳..") + name))
      << out.toStdString();
  EXPECT_EQ(lines.at(3), QStringLiteral("C0401: 1 sent, 0 left"));
  EXPECT_EQ(lines.at(4), QStringLiteral("INVUPLOAD: 1 sent, 0 left"));
  // Archived under the day the process started, by the server's clock.
  const QStringList days =
      QDir(root + QStringLiteral("/C0401/BAK")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  ASSERT_EQ(days.size(), 1);
  // The day comes from the server's clock at start, so only its shape is checked: eight digits
  // beginning with 20.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^20\\d{6}$")).match(days.first()).hasMatch());
  EXPECT_TRUE(QFile::exists(root + QStringLiteral("/C0401/BAK/") + days.first() + "/" + name));
  db::Rowset status =
      local.query(QStringLiteral("select qty from s_dtlog where stno='001' and item='INVUPLOAD'"));
  ASSERT_EQ(status.rowCount(), 1);
  status.first();
  // qty 1 under item INVUPLOAD records the one file that was sent.
  EXPECT_EQ(status.value(0).toInt(), 1);
}

}  // namespace
}  // namespace dt::upload
