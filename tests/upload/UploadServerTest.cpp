// The upload task against a real FTP server (pyftpdlib on loopback).
#include "support/FtpServerFixture.h"
#include "upload/MinutesBefore.h"
#include "upload/UploadFixture.h"

namespace dt::upload {
namespace {

using test::UploadTest;

// Runs the upload task against the FTP server fixture; each test builds its own server
// directories, because the upload writes into SRC directories under the configured base.
class UploadServerTest : public UploadTest {
 protected:
  void SetUp() override {
    // The base SetUp must come first: it fills m_app.settings, and useServer then overwrites the
    // connection fields in it.
    UploadTest::SetUp();
    useServer(m_server);
    // A broken case fails in seconds instead of hanging for a minute.
    m_app.settings.eFTPTimeout = 5;
    m_app.settings.eFTPDataTimeout = 5;
  }
  // `base` is either empty or ends in "/", so "a/b/" gives "a/b/C0401/SRC". F0401 is not in the
  // list, so a 4.1 test must create that directory itself.
  void makeServerTypeDirs(const QString& base) {
    for (const char* type : {"C0401", "C0501", "C0701", "D0401", "D0501"}) {
      m_server.makeDir(base + QString::fromLatin1(type) + QStringLiteral("/SRC"));
    }
  }

  dt::test::FtpServerFixture m_server;
};

// Files with "\n" line ends arrive with "\r\n", while "\r\n" files arrive unchanged. The file
// without a written-row is logged as a failed verify (sts2 2, empty filnm), stays in SRC and is
// not counted, so qty is 3.
TEST_F(UploadServerTest, SendsConfirmedFilesArchivesThemAndKeepsTheStatusRow) {
  makeServerTypeDirs({});
  m_app.settings.prmin = 5;
  const QString a = addWaiting(QStringLiteral("C0401"), QStringLiteral("AB00000001"), true,
                               "<Invoice>\n  <A/>\n</Invoice>\n");
  const QString b = addWaiting(QStringLiteral("C0401"), QStringLiteral("AB00000002"), true,
                               "<Invoice>\r\n</Invoice>\r\n");
  const QString unconfirmed =
      addWaiting(QStringLiteral("C0401"), QStringLiteral("AB00000003"), false);
  const QString d =
      addWaiting(QStringLiteral("D0401"), QStringLiteral("AB00000004"), true, "<Allowance/>");
  // C0501 has no waiting directory here, C0701 an empty one.
  makeTypeDirs(QStringLiteral("C0701"));
  const QDateTime before = m_localNow;

  run();

  EXPECT_EQ(m_server.fileBytes(QStringLiteral("C0401/SRC/") + a),
            QByteArray("<Invoice>\r\n  <A/>\r\n</Invoice>\r\n"));
  EXPECT_EQ(m_server.fileBytes(QStringLiteral("C0401/SRC/") + b),
            QByteArray("<Invoice>\r\n</Invoice>\r\n"));
  EXPECT_EQ(m_server.fileBytes(QStringLiteral("D0401/SRC/") + d), QByteArray("<Allowance/>"));
  EXPECT_FALSE(m_server.exists(QStringLiteral("C0401/SRC/") + unconfirmed));
  EXPECT_EQ(uploadLog(), (QStringList{"upload|AB00000001|C0401|" + a + "|1|上傳成功",
                                      "upload|AB00000002|C0401|" + b + "|1|上傳成功",
                                      "Verify|AB00000003|C0401||2|上傳驗證失敗",
                                      "upload|AB00000004|D0401|" + d + "|1|上傳成功"}));
  EXPECT_EQ(waiting(QStringLiteral("C0401")), QStringList{unconfirmed});
  EXPECT_TRUE(waiting(QStringLiteral("D0401")).isEmpty());
  // Under the day the program started, not the day of the run.
  EXPECT_EQ(archived(QStringLiteral("C0401")), (QStringList{a, b}));
  EXPECT_EQ(archived(QStringLiteral("D0401")), QStringList{d});
  EXPECT_EQ(bakEntries(QStringLiteral("C0401")), QStringList{startDay()});
  EXPECT_TRUE(documentLog().isEmpty());
  EXPECT_EQ(statusRows(), QStringList{"001|電子發票上傳|3|app"});
  // The clock moved a minute after the start text and after each of the four file texts.
  EXPECT_EQ(statusTime(QStringLiteral("trndt")), before.addSecs(60 - 5 * 60));
  EXPECT_EQ(statusTime(QStringLiteral("enddt")), before.addSecs(5 * 60));
  // Only the start text has minute precision; each file text carries seconds, the type, its place
  // among that type's files, and the file name.
  EXPECT_EQ(m_status.activities, (QStringList{" 2017/02/03 14:05 電子發票上傳至加值中心..",
                                              " 2017/02/03 14:06:09 C0401 1/3 上傳.." + a,
                                              " 2017/02/03 14:07:09 C0401 2/3 上傳.." + b,
                                              " 2017/02/03 14:08:09 C0401 3/3 上傳.." + unconfirmed,
                                              " 2017/02/03 14:09:09 D0401 1/1 上傳.." + d}));
  // A run that reaches its end leaves the client disconnected.
  EXPECT_FALSE(m_upload.client().isConnected());
}

// The unconfirmed file is the only one waiting, so each run sends nothing. The status row's qty
// then becomes 0 instead of keeping a count.
TEST_F(UploadServerTest, ARunWithoutNewFilesCountsNothingAndMovesTheTimesOn) {
  makeServerTypeDirs({});
  const QString unconfirmed =
      addWaiting(QStringLiteral("C0401"), QStringLiteral("AB00000003"), false);
  run();
  const QDateTime firstEnd = statusTime(QStringLiteral("enddt"));
  run();
  EXPECT_EQ(statusRows(), QStringList{"001|電子發票上傳|0|app"});
  // Both times of the second run must lie later than the first run's, which shows the row is
  // rewritten even when nothing is sent.
  EXPECT_GT(statusTime(QStringLiteral("trndt")), firstEnd.addSecs(-60));
  EXPECT_GT(statusTime(QStringLiteral("enddt")), firstEnd);
  // Tried again each run, one entry each time, never sent.
  EXPECT_EQ(uploadLog(), (QStringList{"Verify|AB00000003|C0401||2|上傳驗證失敗",
                                      "Verify|AB00000003|C0401||2|上傳驗證失敗"}));
  EXPECT_EQ(waiting(QStringLiteral("C0401")), QStringList{unconfirmed});
}

// Backslashes split the configured path into directories, each part is trimmed, and parts that are
// empty or blank are skipped. An empty path leaves the files directly under the login directory.
TEST_F(UploadServerTest, BaseDirectoryIsEnteredPartByPart) {
  struct Case {
    const char* path;
    const char* base;
  };
  const Case cases[] = {
      {"", ""},
      {"a\\b", "a/b/"},
      // Empty parts and parts of blanks name no directory.
      {"\\a\\\\b\\", "a/b/"},
      {"  a \\  \\ b ", "a/b/"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const QString base = QString::fromLatin1(c.base);
    makeServerTypeDirs(base);
    m_app.settings.eFTPPath = QString::fromLatin1(c.path);
    // ++n gives each case its own invoice number: "AB0000010" plus 1 is AB00000101, then
    // AB00000102, and so on.
    const QString name =
        addWaiting(QStringLiteral("C0501"), QStringLiteral("AB0000010%1").arg(++n));
    run();
    EXPECT_TRUE(m_server.exists(base + QStringLiteral("C0501/SRC/") + name));
    EXPECT_TRUE(waiting(QStringLiteral("C0501")).isEmpty());
    EXPECT_TRUE(documentLog().isEmpty());
  }
}

// The server has "a" but not "a/b". The run logs FTP_ERR naming the missing part "b" and sends no
// file.
TEST_F(UploadServerTest, MissingBaseDirectoryEndsTheRunBeforeAnyFile) {
  m_server.makeDir(QStringLiteral("a/C0401/SRC"));
  m_app.settings.eFTPPath = QStringLiteral("a\\b");
  const QDateTime earlier(QDate(2017, 2, 2), QTime(9, 0));
  // A status row from an earlier run with qty 7; the failed run must leave its qty and both times
  // untouched.
  addStatusRow(earlier, 7);
  const QString name = addWaiting(QStringLiteral("C0401"), QStringLiteral("AB00000001"));

  run();

  EXPECT_EQ(documentLog(), QStringList{"001|FTP_ERR|8|FTP查無b目錄"});
  EXPECT_TRUE(uploadLog().isEmpty());
  EXPECT_EQ(waiting(QStringLiteral("C0401")), QStringList{name});
  EXPECT_TRUE(bakEntries(QStringLiteral("C0401")).isEmpty());
  EXPECT_EQ(statusRows(), QStringList{"001|電子發票上傳|7|app"});
  EXPECT_EQ(statusTime(QStringLiteral("trndt")), earlier);
  EXPECT_EQ(statusTime(QStringLiteral("enddt")), earlier.addSecs(30));
  // Left open; the next run closes it before connecting again.
  EXPECT_TRUE(m_upload.client().isConnected());

  // Once the missing directory exists, the same waiting file goes out on the next run, and that
  // run disconnects at its end.
  m_server.makeDir(QStringLiteral("a/b/C0401/SRC"));
  run();
  EXPECT_TRUE(m_server.exists(QStringLiteral("a/b/C0401/SRC/") + name));
  EXPECT_EQ(statusRows(), QStringList{"001|電子發票上傳|1|app"});
  EXPECT_FALSE(m_upload.client().isConnected());
}

// The stray names are already in name order, so the list that stays waiting equals `strays`.
// Meanwhile the two real files are sent and archived, and only they are counted, giving qty 2.
TEST_F(UploadServerTest, StrayFilesAreLoggedAndLeftWhileTheOthersGo) {
  makeServerTypeDirs({});
  const QString good = addWaiting(QStringLiteral("C0401"), QStringLiteral("AB00000001"));
  // No second "_"-separated part, or an empty one: no invoice number to check.
  const QStringList strays{"Thumbs.db", "a-note-with-a-long-name-left-here.txt", "desktop.ini",
                           "notes.txt", "scan_"};
  for (const QString& s : strays) writeFile(QStringLiteral("C0401"), s, "x");
  const QString after = addWaiting(QStringLiteral("C0401"), QStringLiteral("ZZ00000002"));

  run();

  EXPECT_TRUE(m_server.exists(QStringLiteral("C0401/SRC/") + good));
  EXPECT_TRUE(m_server.exists(QStringLiteral("C0401/SRC/") + after));
  EXPECT_EQ(archived(QStringLiteral("C0401")), (QStringList{good, after}));
  EXPECT_EQ(waiting(QStringLiteral("C0401")), strays);
  // The sheet column holds 20 characters.
  EXPECT_EQ(
      documentLog(),
      (QStringList{"001|Thumbs.db|8|上傳檔名不合法", "001|a-note-with-a-long-n|8|上傳檔名不合法",
                   "001|desktop.ini|8|上傳檔名不合法", "001|notes.txt|8|上傳檔名不合法",
                   "001|scan_|8|上傳檔名不合法"}));
  EXPECT_EQ(statusRows(), QStringList{"001|電子發票上傳|2|app"});
}

// With eMIG set to "4.1", F0401 takes the directory role that C0401 had. The upload log's ssts
// column and the archive path both use F0401.
TEST_F(UploadServerTest, Mig41NamesTheDirectoriesAndTheLog) {
  makeServerTypeDirs({});
  // makeServerTypeDirs only creates the 3.1 types, so the F0401 target on the server is made here.
  m_server.makeDir(QStringLiteral("F0401/SRC"));
  m_app.settings.eMIG = QStringLiteral("4.1");
  const QString name = addWaiting(QStringLiteral("F0401"), QStringLiteral("AB00000001"));
  // A file in the 3.1 directory is not looked at under 4.1.
  const QString old = addWaiting(QStringLiteral("C0401"), QStringLiteral("AB00000002"));

  run();

  EXPECT_TRUE(m_server.exists(QStringLiteral("F0401/SRC/") + name));
  EXPECT_EQ(uploadLog(), QStringList{"upload|AB00000001|F0401|" + name + "|1|上傳成功"});
  EXPECT_EQ(archived(QStringLiteral("F0401")), QStringList{name});
  // The C0401 file is neither sent nor archived, because under 4.1 that directory is not scanned.
  EXPECT_EQ(waiting(QStringLiteral("C0401")), QStringList{old});
}

}  // namespace
}  // namespace dt::upload
