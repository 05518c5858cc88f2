#include "report/ReportFormats.h"

#include <gtest/gtest.h>

namespace dt::report {
namespace {

DailyReport sample() {
  DailyReport report{.day = QDate(2017, 2, 3)};
  report.types = {{.type = QStringLiteral("C0401"),
                   .pos = 6,
                   .written = 4,
                   .uploaded = 2,
                   .refused = 1,
                   .waiting = 3},
                  {.type = QStringLiteral("C0501"), .pos = 1, .written = 1, .uploaded = 1}};
  report.duplicates = {QStringLiteral("AB12345678")};
  report.gaps = {
      {QStringLiteral("01"), {QStringLiteral("AB12345680")}},
      {QStringLiteral("2\""), {QStringLiteral("AC00000011"), QStringLiteral("AC00000014")}}};
  return report;
}

TEST(ReportFormats, JsonHasTheMembersInTheirOrder) {
  EXPECT_EQ(reportJson(sample()).toStdString(),
            QStringLiteral(
                "{\"day\": \"2017-02-03\", \"types\": {\"C0401\": {\"pos\": 6, \"written\": 4, "
                "\"uploaded\": 2, \"refused\": 1, \"waiting\": 3}, \"C0501\": {\"pos\": 1, "
                "\"written\": 1, \"uploaded\": 1, \"refused\": 0, \"waiting\": 0}}, "
                "\"duplicates\": [\"AB12345678\"], \"gaps\": {\"01\": [\"AB12345680\"], "
                "\"2\\\"\": [\"AC00000011\", \"AC00000014\"]}}\n")
                .toStdString());
  EXPECT_EQ(reportJson(DailyReport{.day = QDate(2017, 2, 3)}),
            QStringLiteral("{\"day\": \"2017-02-03\", \"types\": {}, \"duplicates\": [], "
                           "\"gaps\": {}}\n"));
}

TEST(ReportFormats, CsvHasARowPerTypeThenTheDuplicatesAndTheGaps) {
  EXPECT_EQ(reportCsv(sample()).toStdString(),
            QStringLiteral("day,type,pos,written,uploaded,refused,waiting,difference\n"
                           "2017-02-03,C0401,6,4,2,1,3,4\n"
                           "2017-02-03,C0501,1,1,1,0,0,0\n"
                           "\nduplicate\nAB12345678\n"
                           "\nmachine,gap\n01,AB12345680\n2\",AC00000011\n2\",AC00000014\n")
                .toStdString());
}

TEST(ReportFormats, TableLinesUpTheCountsUnderEnglishHeaders) {
  const QStringList lines = reportTable(sample()).split(QLatin1Char('\n'));
  EXPECT_EQ(lines.at(0), QStringLiteral("Reconciliation of 2017-02-03"));
  EXPECT_EQ(lines.at(2).simplified(),
            QStringLiteral("Type Pos Written Uploaded Refused Waiting Difference"));
  EXPECT_EQ(lines.at(3).simplified(), QStringLiteral("C0401 6 4 2 1 3 4"));
  EXPECT_EQ(lines.at(2).size(), lines.at(3).size());
  EXPECT_TRUE(lines.contains(QStringLiteral("Duplicate invoice numbers: AB12345678")));
  EXPECT_TRUE(lines.contains(QStringLiteral("Gaps of machine 01: AB12345680")));
  const QStringList clean = reportTable(DailyReport{.day = QDate(2017, 2, 3)}).split('\n');
  EXPECT_TRUE(clean.contains(QStringLiteral("Duplicate invoice numbers: none")));
  EXPECT_TRUE(clean.contains(QStringLiteral("Gaps: none")));
}

}  // namespace
}  // namespace dt::report
