// The runner's once-a-day report file and its document-log row, on a faked clock.
#include "report/DailyReportFile.h"
#include "support/PlantedReportDay.h"
#include "support/StoreTablesTest.h"

#include <QDir>
#include <QFile>

namespace dt::report {
namespace {

class DailyReportFile : public test::StoreTablesTest {
 protected:
  void SetUp() override {
    StoreTablesTest::SetUp();
    test::plantReportDay(m_app.local);
    m_app.settings.eInvPath = m_dir.filePath(QStringLiteral("einv"));
    m_app.localClock = [this] { return m_now; };
  }

  QString fileOf(const QString& yyyymmdd) const {
    return m_dir.filePath(QStringLiteral("einv/REPORT/") + yyyymmdd + QStringLiteral(".csv"));
  }
  static QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  QStringList documentLog() {
    db::Rowset rows = m_app.local.query(
        QStringLiteral("select sheet, dir, remark from s_dtlog3 order by serial"));
    QStringList lines;
    for (rows.first(); !rows.eof(); rows.next()) {
      lines << rows.text(QStringLiteral("sheet")) + QLatin1Char('/') +
                   rows.text(QStringLiteral("dir")) + QLatin1Char('/') +
                   rows.text(QStringLiteral("remark"));
    }
    return lines;
  }

  QDateTime m_now{QDate(2017, 2, 4), QTime(0, 0, 5)};
};

TEST_F(DailyReportFile, TheFirstTickOfADayWritesYesterdaysFileOnce) {
  ASSERT_TRUE(writeDueDailyReport(m_app));
  const QByteArray written = contents(fileOf(QStringLiteral("20170203")));
  EXPECT_TRUE(
      written.startsWith("day,type,pos,written,uploaded,refused,waiting,difference\n"
                         "2017-02-03,C0401,6,4,2,1,3,4\n"));
  EXPECT_TRUE(written.contains("\n01,AB12345680\n02,AC00000011\n"));
  // The findings are told once in the document log: 4+0+1+1 not uploaded, 1 of them
  // refused, 1 duplicate, 2 gaps.
  const QStringList logged{
      QStringLiteral("20170203/8/每日對帳異常: 未上傳 6 筆 (被拒 1 筆)，重複發票 1 筆，跳號 2 筆")};
  EXPECT_EQ(documentLog(), logged);

  // Later the same day nothing is read or written again, even when the file was changed.
  QFile changed(fileOf(QStringLiteral("20170203")));
  ASSERT_TRUE(changed.open(QIODevice::WriteOnly | QIODevice::Truncate));
  changed.write("kept");
  changed.close();
  m_now = QDateTime(QDate(2017, 2, 4), QTime(23, 59, 59));
  EXPECT_FALSE(writeDueDailyReport(m_app));
  EXPECT_EQ(contents(fileOf(QStringLiteral("20170203"))), QByteArray("kept"));
  EXPECT_EQ(documentLog(), logged);

  // The next day writes the next file; that day had only the invoice at midnight, not yet
  // written, which the next runs take: not a finding, so no row is added.
  m_now = QDateTime(QDate(2017, 2, 5), QTime(0, 0, 1));
  EXPECT_TRUE(writeDueDailyReport(m_app));
  EXPECT_TRUE(
      contents(fileOf(QStringLiteral("20170204"))).contains("2017-02-04,C0401,1,0,0,0,1,1"));
  EXPECT_EQ(documentLog(), logged);
  EXPECT_EQ(QDir(m_dir.filePath(QStringLiteral("einv/REPORT"))).entryList(QDir::Files),
            (QStringList{QStringLiteral("20170203.csv"), QStringLiteral("20170204.csv")}));
}

TEST_F(DailyReportFile, ADayWithoutFindingsWritesNoDocumentLogRow) {
  m_now = QDateTime(QDate(2017, 2, 7), QTime(0, 0, 5));
  ASSERT_TRUE(writeDueDailyReport(m_app));
  EXPECT_TRUE(QFile::exists(fileOf(QStringLiteral("20170206"))));
  EXPECT_TRUE(documentLog().isEmpty());
}

TEST_F(DailyReportFile, NothingIsDoneWithoutTheLocalConnectionOrTheFolder) {
  m_app.settings.eInvPath = QStringLiteral(" ");
  EXPECT_FALSE(writeDueDailyReport(m_app));
  EXPECT_FALSE(QFile::exists(QStringLiteral(" /REPORT/20170203.csv")));
  EXPECT_FALSE(QFile::exists(QStringLiteral("REPORT/20170203.csv")));
  m_app.settings.eInvPath = m_dir.filePath(QStringLiteral("einv"));
  m_app.local.close();
  EXPECT_FALSE(writeDueDailyReport(m_app));
  EXPECT_FALSE(QFile::exists(fileOf(QStringLiteral("20170203"))));
}

}  // namespace
}  // namespace dt::report
