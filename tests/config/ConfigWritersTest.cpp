#include "config/ConfigError.h"
#include "config/ConfigWriters.h"
#include "config/IniFile.h"
#include "support/ConfigTestSupport.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QTemporaryDir>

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

PageRows einvRows(const char* type) {
  return {{QStringLiteral("eInvPath"), QStringLiteral(" /data/inv ")},
          {QStringLiteral("eInvType"), QString::fromUtf8(type)},
          {QStringLiteral("eMIG"), QStringLiteral("4.1")},
          {QStringLiteral("eFTPIP"), QStringLiteral("10.0.0.9")},
          {QStringLiteral("eFTPPath"), QStringLiteral("up\\inv")},
          {QStringLiteral("eFTPACC"), QStringLiteral("acc")},
          {QStringLiteral("eFTPPWD"), QStringLiteral("new")}};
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
    EXPECT_EQ(value("eInvPath"), QStringLiteral("/data/inv"));
    EXPECT_EQ(value("eInvType"), QString::fromUtf8(c.stored));
    EXPECT_EQ(value("eFTPPWD"), QString::fromUtf8(c.ftpPassword));
    EXPECT_EQ(running.eInvType, QString::fromUtf8(c.runningType));
    EXPECT_EQ(running.eInvPath, QStringLiteral("/data/inv"));
  }
  EXPECT_EQ(invTypeSaveFailedMessage(),
            QStringLiteral("儲存失敗!! 發票類型無法正確存檔，將影響發票上傳功能!!"));
}

TEST_F(ConfigWritersTest, InvoicePageWritesEveryKeyWhenTheTypeIsGood) {
  writeBytes(path(), "[DT]\n");
  Settings running;
  savePage(path(), Page::EInvoice, einvRows("07:一般稅額計算之電子發票"), running);
  EXPECT_EQ(readBytes(path()),
            QByteArray("[DT]\neInvPath=/data/inv\neInvType=07\neMIG=4.1\neFTPIP=10.0.0.9\n"
                       "eFTPPath=up\\inv\neFTPACC=acc\neFTPPWD=new\n"));
  EXPECT_EQ(running.eMIG, QStringLiteral("4.1"));
  EXPECT_EQ(running.eFTPIP, QStringLiteral("10.0.0.9"));
  EXPECT_EQ(running.eFTPPath, QStringLiteral("up\\inv"));
  EXPECT_EQ(running.eFTPACC, QStringLiteral("acc"));
  EXPECT_EQ(running.eFTPPWD, QStringLiteral("new"));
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

}  // namespace
}  // namespace dt::config
