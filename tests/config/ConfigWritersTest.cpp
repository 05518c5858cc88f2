#include "config/ConfigError.h"
#include "config/ConfigWriters.h"
#include "config/IniFile.h"
#include "config/SettingsTable.h"
#include "support/ConfigTestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#ifdef __linux__
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace dt::config {
namespace {

using test::readBytes;
using test::writeBytes;

class ConfigWritersTest : public ::testing::Test {
 protected:
  QString path() const { return m_dir.filePath(QStringLiteral("dt.ini")); }
  QString value(const char* key) const {
    return IniFile::readString(path(), QStringLiteral("DT"), QString::fromUtf8(key));
  }
  QTemporaryDir m_dir;
};

// The caption of a key's row in the parameters dialog, which refusals name.
QString captionOf(const char* key) {
  for (const Setting& setting : settingsTable()) {
    if (setting.key == QLatin1String(key)) return QString::fromUtf8(setting.row.caption);
  }
  return QStringLiteral("<no such key>");
}

// A folder that exists wherever the tests run, for the invoice folder row.
QString invFolder() { return QDir::tempPath(); }

PageRows paramRows() {
  return {{QStringLiteral("SVR1"), QStringLiteral(" hq ")},
          {QStringLiteral("svr2"), QStringLiteral("sqlite")},
          {QStringLiteral("DBNM1"), QStringLiteral("HQ")},
          {QStringLiteral("DBNM2"), QStringLiteral("pos.db")},
          {QStringLiteral("STNO"), QStringLiteral("001")},
          {QStringLiteral("BSTNO"), QString()},
          {QStringLiteral("MACID"), QStringLiteral("01")},
          {QStringLiteral("trnochk"), QStringLiteral("Y")},
          {QStringLiteral("PRMIN"), QString()},
          {QStringLiteral("spbyst"), QStringLiteral("N")},
          {QStringLiteral("PRHR"), QStringLiteral("03")},
          {QStringLiteral("blBAK"), QStringLiteral("Y")},
          {QStringLiteral("WCusNO"), QStringLiteral("C9")}};
}

TEST_F(ConfigWritersTest, ParameterPageWritesItsKeysInOrderIntoAnEmptyFile) {
  writeBytes(path(), QByteArray());  // the dialog's first opening made it empty
  Settings running;
  running.prmin = 5;
  EXPECT_EQ(savePage(path(), Page::Parameters, paramRows(), running), PageSaveResult::Saved);
  EXPECT_EQ(readBytes(path()),
            QByteArray("[DT]\r\nSVR1=hq\r\nSVR2=sqlite\r\nDBNM1=HQ\r\nDBNM2=pos.db\r\n"
                       "STNO=001\r\nBSTNO=\r\nMACID=01\r\ntrnochk=Y\r\nPRMIN=\r\nspbyst=N\r\n"
                       "PRHR=03\r\nblBAK=Y\r\nWCusNO=C9\r\nWHouse=\r\n"));
  EXPECT_EQ(running.svr1, QStringLiteral("hq"));
  EXPECT_EQ(running.dbnm2, QStringLiteral("pos.db"));
  EXPECT_EQ(running.bstno, QString());  // only the start-up reading falls back to STNO
  EXPECT_TRUE(running.trnochk);
  EXPECT_FALSE(running.spbyst);
  EXPECT_EQ(running.prmin, 0);  // an empty row is 0 until the next start
  EXPECT_EQ(running.prhr, 3);
  EXPECT_TRUE(running.blBAK);
  EXPECT_EQ(running.wCusNo, QStringLiteral("C9"));
}

TEST_F(ConfigWritersTest, ParameterPageKeepsTheLinesItDoesNotOwn) {
  writeBytes(path(), "; store 001\r\n[DT]\r\nstno=old\r\neFTPPWD=pw\n\n[Other]\r\nSVR1=x\r\n");
  Settings running;
  savePage(path(), Page::Parameters, paramRows(), running);
  const QByteArray after = readBytes(path());
  EXPECT_TRUE(after.startsWith("; store 001\r\n[DT]\r\nstno=001\r\neFTPPWD=pw\n"));
  EXPECT_TRUE(after.endsWith("\n\n[Other]\r\nSVR1=x\r\n"));
  EXPECT_EQ(value("eFTPPWD"), QStringLiteral("pw"));
  EXPECT_EQ(IniFile::readString(path(), QStringLiteral("Other"), QStringLiteral("SVR1")),
            QStringLiteral("x"));
}

TEST_F(ConfigWritersTest, ParameterPageStopsAfterWritingANumberThatIsNotWhole) {
  writeBytes(path(), "[DT]\r\nspbyst=Y\r\n");
  PageRows rows = paramRows();
  rows[QStringLiteral("PRMIN")] = QStringLiteral("x1");
  Settings running;
  EXPECT_THROW(savePage(path(), Page::Parameters, rows, running), ConfigError);
  EXPECT_EQ(value("PRMIN"), QStringLiteral("x1"));  // written before the conversion
  EXPECT_EQ(value("spbyst"), QStringLiteral("Y"));  // after it: untouched
  EXPECT_EQ(running.macid, QStringLiteral("01"));   // running values up to there
  EXPECT_FALSE(running.blBAK);
}

TEST_F(ConfigWritersTest, PageSaveWithTheFileGoneCreatesTheSixLinesOnly) {
  for (const bool einvoicePage : {false, true}) {
    SCOPED_TRACE(einvoicePage);
    QFile::remove(path());
    Settings running;
    const PageSaveResult result = einvoicePage
                                      ? savePage(path(), Page::EInvoice, paramRows(), running)
                                      : savePage(path(), Page::Parameters, paramRows(), running);
    EXPECT_EQ(result, PageSaveResult::FileCreated);
    EXPECT_EQ(readBytes(path()),
              QByteArray("[DT]\r\nSVR1=\r\nSVR2=\r\nDBNM1=\r\nDBNM2=\r\nOUTimer=\r\n"));
    EXPECT_EQ(running.svr1, QString());
  }
}

// Dialog rows are refused before they reach the file when they lie outside the setting's
// range; the next start would stop on them.
TEST_F(ConfigWritersTest, ParameterPageRefusesNumbersOutOfRangeBeforeWriting) {
  struct Case {
    const char* key;
    const char* row;
    bool saved;
  };
  const Case cases[] = {
      {"PRMIN", "59", true}, {"PRMIN", "60", false}, {"PRMIN", "-1", false},
      {"PRHR", "23", true},  {"PRHR", "24", false},  {"PRHR", "00", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.row);
    writeBytes(path(), "[DT]\r\nPRMIN=1\r\nPRHR=2\r\n");
    const QByteArray before = readBytes(path());
    PageRows rows = paramRows();
    rows[QString::fromUtf8(c.key)] = QString::fromUtf8(c.row);
    Settings running;
    if (c.saved) {
      EXPECT_EQ(savePage(path(), Page::Parameters, rows, running), PageSaveResult::Saved);
      EXPECT_EQ(value(c.key), QString::fromUtf8(c.row));
    } else {
      try {
        savePage(path(), Page::Parameters, rows, running);
        ADD_FAILURE() << "saved";
      } catch (const ConfigError& e) {
        EXPECT_TRUE(e.message().contains(captionOf(c.key))) << e.what();
      }
      EXPECT_NE(value(c.key), QString::fromUtf8(c.row));
    }
  }
}

TEST_F(ConfigWritersTest, TimerSaveRefusesLessThanOneMinute) {
  writeBytes(path(), "[DT]\r\nOUTimer=5\r\n");
  EXPECT_EQ(saveTimer(path(), QStringLiteral("0")), TimerSave::OutOfRange);
  EXPECT_EQ(saveTimer(path(), QStringLiteral("-3")), TimerSave::OutOfRange);
  EXPECT_EQ(value("OUTimer"), QStringLiteral("5"));
  EXPECT_EQ(saveTimer(path(), QStringLiteral("1")), TimerSave::Saved);
  EXPECT_EQ(value("OUTimer"), QStringLiteral("1"));
}

// The configuration folder lies under the temporary folder, which may be cleaned while
// the program runs: a save makes the folder again instead of failing until a restart.
TEST_F(ConfigWritersTest, SavesMakeARemovedFolderAgain) {
  const QString folder = m_dir.filePath(QStringLiteral("dt"));
  const QString file = QDir(folder).filePath(QStringLiteral("dt.ini"));
  for (const char* writer : {"timer", "page", "create"}) {
    SCOPED_TRACE(writer);
    ASSERT_TRUE(QDir().mkpath(folder));
    writeBytes(file, "[DT]\r\nOUTimer=3\r\n");
    ASSERT_TRUE(QDir(folder).removeRecursively());
    Settings running;
    if (QByteArray(writer) == "timer") {
      EXPECT_EQ(saveTimer(file, QStringLiteral("7")), TimerSave::Saved);
      EXPECT_EQ(readBytes(file), QByteArray("[DT]\r\nOUTimer=7\r\n"));
    } else if (QByteArray(writer) == "page") {
      EXPECT_EQ(savePage(file, Page::Parameters, paramRows(), running),
                PageSaveResult::FileCreated);
      EXPECT_EQ(readBytes(file), QByteArray("[DT]\r\nSVR1=\r\nSVR2=\r\nDBNM1=\r\n"
                                            "DBNM2=\r\nOUTimer=\r\n"));
    } else {
      IniFile::create(file, {});  // the dialog's first opening
      EXPECT_TRUE(QFileInfo(file).isFile());
    }
    EXPECT_EQ(QFile::permissions(folder) &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
  }
}

#ifdef __linux__
// How often the file at `path` was put in place (renamed onto its name) while `work` ran.
int replacementsDuring(const QString& path, const std::function<void()>& work) {
  const int watcher = inotify_init1(IN_NONBLOCK);
  if (watcher < 0) return -1;
  const QByteArray folder = QFileInfo(path).absolutePath().toLocal8Bit();
  const QByteArray name = QFileInfo(path).fileName().toLocal8Bit();
  // The moves away are watched too, so that two renames onto the file never stand next to
  // each other in the queue, where the kernel would merge them into one event.
  inotify_add_watch(watcher, folder.constData(), IN_MOVED_FROM | IN_MOVED_TO);
  work();
  int count = 0;
  alignas(inotify_event) char buffer[64 * 1024];
  for (ssize_t n; (n = read(watcher, buffer, sizeof buffer)) > 0;) {
    for (char* at = buffer; at < buffer + n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      if ((event->mask & IN_MOVED_TO) && event->len > 0 && name == event->name) ++count;
      at += sizeof(inotify_event) + event->len;
    }
  }
  close(watcher);
  return count;
}

TEST_F(ConfigWritersTest, APageIsSavedInOneRewriteOfTheFile) {
  writeBytes(path(), "[DT]\r\nSTNO=old\r\n");
  Settings running;
  EXPECT_EQ(
      replacementsDuring(path(), [&] { savePage(path(), Page::Parameters, paramRows(), running); }),
      1);
  EXPECT_EQ(value("STNO"), QStringLiteral("001"));
  EXPECT_EQ(value("WHouse"), QString());
  EXPECT_TRUE(IniFile(path()).contains(QStringLiteral("DT"), QStringLiteral("WHouse")));
  // A page that stops on a faulty row still writes what came before it in that one rewrite.
  PageRows rows = paramRows();
  rows[QStringLiteral("PRMIN")] = QStringLiteral("x1");
  EXPECT_EQ(
      replacementsDuring(
          path(),
          [&] { EXPECT_THROW(savePage(path(), Page::Parameters, rows, running), ConfigError); }),
      1);
  EXPECT_EQ(value("PRMIN"), QStringLiteral("x1"));
}
#endif

PageRows einvRows(const char* type) {
  return {{QStringLiteral("eInvPath"), QLatin1Char(' ') + invFolder() + QLatin1Char(' ')},
          {QStringLiteral("eInvType"), QString::fromUtf8(type)},
          {QStringLiteral("eMIG"), QStringLiteral("4.1")},
          {QStringLiteral("eFTPIP"), QStringLiteral("10.0.0.9")},
          {QStringLiteral("eFTPPath"), QStringLiteral("up\\inv")},
          {QStringLiteral("eFTPACC"), QStringLiteral("acc")},
          {QStringLiteral("eFTPPWD"), QStringLiteral("new")},
          {QStringLiteral("eFTPPort"), QStringLiteral("2121")},
          {QStringLiteral("eFTPPassive"), QStringLiteral("y")}};
}

TEST_F(ConfigWritersTest, InvoicePageStoresTheTypeCodeBeforeTheColon) {
  struct Case {
    const char* row;
    const char* stored;
    PageSaveResult result;
    const char* ftpPassword;
    const char* runningType;
  };
  const Case cases[] = {
      {"08:特種稅額計算之電子發票", "08", PageSaveResult::Saved, "new", "08"},
      {" 07:一般稅額計算之電子發票 ", "07", PageSaveResult::Saved, "new", "07"},
      {"07", "", PageSaveResult::InvTypeEmpty, "old", "08"},
      {"", "", PageSaveResult::InvTypeEmpty, "old", "08"},
      {":08", "", PageSaveResult::InvTypeEmpty, "old", "08"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    writeBytes(path(), "[DT]\r\neInvType=08\r\neFTPPWD=old\r\n");
    Settings running;
    running.eInvType = QStringLiteral("08");
    EXPECT_EQ(savePage(path(), Page::EInvoice, einvRows(c.row), running), c.result);
    EXPECT_EQ(value("eInvPath"), invFolder());
    EXPECT_EQ(value("eInvType"), QString::fromUtf8(c.stored));
    EXPECT_EQ(value("eFTPPWD"), QString::fromUtf8(c.ftpPassword));
    EXPECT_EQ(running.eInvType, QString::fromUtf8(c.runningType));
    EXPECT_EQ(running.eInvPath, invFolder());
  }
  EXPECT_EQ(invTypeSaveFailedMessage(),
            QStringLiteral("儲存失敗!! 發票類型無法正確存檔，將影響發票上傳功能!!"));
}

TEST_F(ConfigWritersTest, InvoicePageWritesEveryKeyWhenTheTypeIsGood) {
  writeBytes(path(), "[DT]\n");
  Settings running;
  savePage(path(), Page::EInvoice, einvRows("07:一般稅額計算之電子發票"), running);
  EXPECT_EQ(readBytes(path()),
            "[DT]\neInvPath=" + invFolder().toUtf8() +
                "\neInvType=07\neMIG=4.1\neFTPIP=10.0.0.9\n"
                "eFTPPath=up\\inv\neFTPACC=acc\neFTPPWD=new\neFTPPort=2121\neFTPPassive=y\n");
  EXPECT_EQ(running.eMIG, QStringLiteral("4.1"));
  EXPECT_EQ(running.eFTPIP, QStringLiteral("10.0.0.9"));
  EXPECT_EQ(running.eFTPPath, QStringLiteral("up\\inv"));
  EXPECT_EQ(running.eFTPACC, QStringLiteral("acc"));
  EXPECT_EQ(running.eFTPPWD, QStringLiteral("new"));
  EXPECT_EQ(running.eFTPPort, 2121);
  EXPECT_TRUE(running.eFTPPassive);  // as the start reads it: Y in any case
}

// The message version row: empty runs the default version, a version the exports do not
// know is refused before it reaches the file (the next start would stop on it).
TEST_F(ConfigWritersTest, InvoicePageMessageVersion) {
  struct Case {
    const char* row;
    const char* stored;  // nullptr: the save is refused and the old line stays
    const char* running;
  };
  const Case cases[] = {
      {"4.1", "4.1", "4.1"},
      {" 3.1 ", "3.1", "3.1"},
      {"", "3.1", "3.1"},
      {"5.0", nullptr, "4.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    writeBytes(path(), "[DT]\r\neMIG=4.1\r\neFTPIP=old\r\n");
    PageRows rows = einvRows("08:特種稅額計算之電子發票");
    rows[QStringLiteral("eMIG")] = QString::fromUtf8(c.row);
    Settings running;
    running.eMIG = QStringLiteral("4.1");
    if (c.stored == nullptr) {
      EXPECT_THROW(savePage(path(), Page::EInvoice, rows, running), ConfigError);
      EXPECT_EQ(value("eMIG"), QStringLiteral("4.1"));
      EXPECT_EQ(value("eFTPIP"), QStringLiteral("old"));
    } else {
      EXPECT_EQ(savePage(path(), Page::EInvoice, rows, running), PageSaveResult::Saved);
      EXPECT_EQ(value("eMIG"), QString::fromUtf8(c.stored));
      EXPECT_EQ(value("eFTPIP"), QStringLiteral("10.0.0.9"));
    }
    EXPECT_EQ(running.eMIG, QString::fromUtf8(c.running));
  }
}

// An aborted type leaves the message version as it was, like the keys after it.
TEST_F(ConfigWritersTest, InvoicePageWithoutATypeLeavesTheMessageVersion) {
  writeBytes(path(), "[DT]\r\neMIG=3.1\r\n");
  Settings running;
  EXPECT_EQ(savePage(path(), Page::EInvoice, einvRows("07"), running),
            PageSaveResult::InvTypeEmpty);
  EXPECT_EQ(value("eMIG"), QStringLiteral("3.1"));
  EXPECT_EQ(running.eMIG, QStringLiteral("3.1"));
}

// A row the next start could not read, or an invoice folder that is not there, is refused
// before anything of its page is written, and the refusal names the row's caption.
TEST_F(ConfigWritersTest, RefusalsComeBeforeWritingAndNameTheCaption) {
  struct Case {
    const char* key;
    QString row;
    bool saved;
  };
  const Case cases[] = {
      {"eInvPath", m_dir.filePath(QStringLiteral("no/such/folder")), false},
      {"eInvPath", m_dir.path(), true},
      {"eInvPath", QString(), true},  // no folder set is not refused
      {"eFTPPort", QStringLiteral("0"), false},
      {"eFTPPort", QStringLiteral("65536"), false},
      {"eFTPPort", QStringLiteral("ftp"), false},
      {"eFTPPort", QStringLiteral("65535"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.row.toStdString());
    writeBytes(path(), "[DT]\r\neInvPath=old\r\neFTPPort=21\r\neFTPIP=old\r\n");
    PageRows rows = einvRows("07:一般稅額計算之電子發票");
    rows[QString::fromUtf8(c.key)] = c.row;
    Settings running;
    if (c.saved) {
      EXPECT_EQ(savePage(path(), Page::EInvoice, rows, running), PageSaveResult::Saved);
      EXPECT_EQ(value(c.key), c.row);
      continue;
    }
    try {
      savePage(path(), Page::EInvoice, rows, running);
      ADD_FAILURE() << "saved";
    } catch (const ConfigError& e) {
      EXPECT_TRUE(e.message().contains(captionOf(c.key))) << e.what();
    }
    EXPECT_NE(value(c.key), c.row);
    if (QLatin1String(c.key) == QLatin1String("eInvPath")) {
      EXPECT_EQ(value("eFTPIP"), QStringLiteral("old"));  // the first row: nothing written
      EXPECT_EQ(running.eInvPath, QString());
    }
  }
}

// The connection page: each row runs as the next start reads it, and the administrator
// password left empty stays what it is.
TEST_F(ConfigWritersTest, ConnectionPageRowsRunAsTheStartReadsThem) {
  struct Case {
    const char* key;
    const char* row;
    const char* stored;  // nullptr: the key stays as the file had it
    std::function<bool(const Settings&)> runs;
  };
  const Case cases[] = {
      {"admpar", "sa", "sa", [](const Settings& s) { return s.admpar == "sa"; }},
      {"admpar", "", "", [](const Settings& s) { return s.admpar == "gollkgsm"; }},
      {"pwdpar", "p w", "p w", [](const Settings& s) { return s.pwdpar == "p w"; }},
      {"OdbcDriver", "FreeTDS", "FreeTDS",
       [](const Settings& s) { return s.odbcDriver == "FreeTDS"; }},
      {"OdbcAttributes", "TDS_Version=7.4", "TDS_Version=7.4",
       [](const Settings& s) { return s.odbcAttributes == "TDS_Version=7.4"; }},
      {"SetClock", "n", "n", [](const Settings& s) { return !s.setClock; }},
      {"SetClock", "", "", [](const Settings& s) { return s.setClock; }},
      {"AdmPwd", "NewPw", "NewPw", [](const Settings& s) { return s.admPwd == "NewPw"; }},
      {"AdmPwd", "", nullptr, [](const Settings& s) { return s.admPwd == "kept"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.row);
    writeBytes(path(), "[DT]\r\nAdmPwd=kept\r\nSetClock=N\r\n");
    Settings running;
    running.admPwd = QStringLiteral("kept");
    running.setClock = false;
    PageRows rows = {{QString::fromUtf8(c.key), QString::fromUtf8(c.row)}};
    EXPECT_EQ(savePage(path(), Page::Connection, rows, running), PageSaveResult::Saved);
    if (c.stored == nullptr) {
      EXPECT_EQ(value("AdmPwd"), QStringLiteral("kept"));
    } else {
      EXPECT_EQ(value(c.key), QString::fromUtf8(c.stored));
    }
    EXPECT_TRUE(c.runs(running));
  }
}

}  // namespace
}  // namespace dt::config
