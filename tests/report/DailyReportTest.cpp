// The daily reconciliation read from a planted day of a store.
#include "fixtures/PosFixture.h"
#include "report/DailyReport.h"
#include "support/PlantedReportDay.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace dt::report {
namespace {

using einvoice::MigVersion;

class DailyReportRead : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_db.open();
    test::plantReportDay(m_db);
  }

  QTemporaryDir m_dir;
  db::Connection m_db{fixtures::embeddedSettings(m_dir.filePath(QStringLiteral("pos.db")))};
};

TEST_F(DailyReportRead, CountsEachTypeOfThePlantedDay) {
  const DailyReport report = readDailyReport(m_db, MigVersion::V31, test::plantedReportDay());
  const struct {
    QString type;
    int pos, written, uploaded, refused, waiting;
  } expected[] = {
      // AB12345678 and AC00000013 uploaded, AB12345681 refused; AB12345679, AC00000012
      // (refused before it was written) and AC00000010 wait. The void of AC00000010 waits;
      // that of AB12345677 was written and sent, which cleared its mark in P_INVDTL.
      {QStringLiteral("C0401"), 6, 4, 2, 1, 3}, {QStringLiteral("C0501"), 1, 1, 1, 0, 0},
      {QStringLiteral("C0701"), 2, 1, 1, 0, 1}, {QStringLiteral("D0401"), 1, 1, 0, 0, 1},
      {QStringLiteral("D0501"), 0, 0, 0, 0, 0},
  };
  ASSERT_EQ(report.types.size(), 5);
  for (int i = 0; i < 5; ++i) {
    const TypeCounts& c = report.types.at(i);
    SCOPED_TRACE(expected[i].type.toStdString());
    EXPECT_EQ(c.type, expected[i].type);
    EXPECT_EQ(c.pos, expected[i].pos);
    EXPECT_EQ(c.written, expected[i].written);
    EXPECT_EQ(c.uploaded, expected[i].uploaded);
    EXPECT_EQ(c.refused, expected[i].refused);
    EXPECT_EQ(c.waiting, expected[i].waiting);
    EXPECT_EQ(c.difference(), expected[i].pos - expected[i].uploaded);
  }
  EXPECT_EQ(report.duplicates, QStringList{QStringLiteral("AB12345678")});
  const QMap<QString, QStringList> gaps{{QStringLiteral("01"), {QStringLiteral("AB12345680")}},
                                        {QStringLiteral("02"), {QStringLiteral("AC00000011")}}};
  EXPECT_EQ(report.gaps, gaps);
  EXPECT_TRUE(report.needsAttention());
}

TEST_F(DailyReportRead, ADayWithoutRecordsHasNoFindings) {
  const DailyReport report = readDailyReport(m_db, MigVersion::V31, QDate(2017, 2, 5));
  for (const TypeCounts& c : report.types) EXPECT_EQ(c.pos, 0) << c.type.toStdString();
  EXPECT_TRUE(report.duplicates.isEmpty());
  EXPECT_TRUE(report.gaps.isEmpty());
  EXPECT_FALSE(report.needsAttention());
}

TEST_F(DailyReportRead, TheOtherVersionCountsOnlyItsOwnLogRows) {
  // The day was logged under 3.1: under 4.1 nothing of it was written yet.
  const DailyReport report = readDailyReport(m_db, MigVersion::V41, test::plantedReportDay());
  ASSERT_EQ(report.types.size(), 5);
  EXPECT_EQ(report.types.first().type, QStringLiteral("F0401"));
  EXPECT_EQ(report.types.first().pos, 6);
  EXPECT_EQ(report.types.first().written, 0);
  EXPECT_EQ(report.types.first().waiting, 6);
  EXPECT_EQ(report.types.at(3).type, QStringLiteral("G0401"));
}

TEST(DefaultReportDay, IsTheDayBeforeTheClock) {
  EXPECT_EQ(defaultReportDay(QDateTime(QDate(2017, 3, 1), QTime(0, 0, 1))), QDate(2017, 2, 28));
  EXPECT_EQ(defaultReportDay(QDateTime(QDate(2017, 1, 1), QTime(23, 59))), QDate(2016, 12, 31));
}

}  // namespace
}  // namespace dt::report
