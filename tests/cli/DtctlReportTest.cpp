// `dtctl report` on a planted day: each output form and each exit status.
#include "fixtures/PosFixture.h"
#include "support/DtctlProcess.h"
#include "support/PlantedReportDay.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

class DtctlReport : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    dt::db::Connection local(
        dt::fixtures::embeddedSettings(m_dir.filePath(QStringLiteral("local.db"))));
    local.open();
    dt::test::plantReportDay(local);
    m_config = writeConfig(QStringLiteral("store.ini"), QStringLiteral("local.db"));
  }

  QString writeConfig(const QString& name, const QString& database) {
    const QString path = m_dir.filePath(name);
    QFile ini(path);
    EXPECT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(QStringLiteral("[DT]\r\nSTNO=001\r\nSVR2=sqlite\r\nDBNM2=%1\r\neInvPath=%2\r\n")
                  .arg(database, m_dir.filePath(QStringLiteral("einv")))
                  .toUtf8());
    ini.close();
    ini.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return path;
  }

  dt::test::DtctlOutcome report(const QStringList& args, const QString& config = QString()) {
    return dt::test::runDtctl(
        QStringList{QStringLiteral("--config"), config.isEmpty() ? m_config : config,
                    QStringLiteral("report")} +
            args,
        m_dir.filePath(QStringLiteral("tmp")));
  }

  QTemporaryDir m_dir;
  QString m_config;
};

TEST_F(DtctlReport, JsonGivesThePlantedCountsDuplicateAndGaps) {
  const auto outcome =
      report({QStringLiteral("--day"), QStringLiteral("2017-02-03"), QStringLiteral("--json")});
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
  EXPECT_EQ(outcome.out.toStdString(),
            "{\"day\": \"2017-02-03\", \"types\": {"
            "\"C0401\": {\"pos\": 6, \"written\": 4, \"uploaded\": 2, \"refused\": 1, "
            "\"waiting\": 3}, "
            "\"C0501\": {\"pos\": 1, \"written\": 1, \"uploaded\": 1, \"refused\": 0, "
            "\"waiting\": 0}, "
            "\"C0701\": {\"pos\": 2, \"written\": 1, \"uploaded\": 1, \"refused\": 0, "
            "\"waiting\": 1}, "
            "\"D0401\": {\"pos\": 1, \"written\": 1, \"uploaded\": 0, \"refused\": 0, "
            "\"waiting\": 1}, "
            "\"D0501\": {\"pos\": 0, \"written\": 0, \"uploaded\": 0, \"refused\": 0, "
            "\"waiting\": 0}}, "
            "\"duplicates\": [\"AB12345678\"], "
            "\"gaps\": {\"01\": [\"AB12345680\"], \"02\": [\"AC00000011\"]}}\n");
}

TEST_F(DtctlReport, TableAndCsvCarryTheSameFindings) {
  const auto table = report({QStringLiteral("--day"), QStringLiteral("2017-02-03")});
  EXPECT_EQ(table.exitCode, 0) << table.err.toStdString();
  const QStringList lines = table.out.split(QLatin1Char('\n'));
  EXPECT_TRUE(lines.contains(QStringLiteral("Duplicate invoice numbers: AB12345678")));
  EXPECT_TRUE(lines.contains(QStringLiteral("Gaps of machine 02: AC00000011")));
  EXPECT_TRUE(table.out.contains(QStringLiteral("Difference")));

  const auto csv = report({QStringLiteral("--csv"), QStringLiteral("--day=2017-02-03")});
  // --day=DATE is not a form this command reads.
  EXPECT_EQ(csv.exitCode, 2);
  const auto csv2 =
      report({QStringLiteral("--csv"), QStringLiteral("--day"), QStringLiteral("2017-02-03")});
  EXPECT_EQ(csv2.exitCode, 0) << csv2.err.toStdString();
  EXPECT_TRUE(csv2.out.startsWith(QStringLiteral(
      "day,type,pos,written,uploaded,refused,waiting,difference\n2017-02-03,C0401,6,4,2,1,3,4\n")));
  EXPECT_TRUE(csv2.out.endsWith(QStringLiteral("\nmachine,gap\n01,AB12345680\n02,AC00000011\n")));
}

TEST_F(DtctlReport, ExitStatusTellsUsageConfigurationAndDatabaseApart) {
  const struct {
    const char* name;
    QStringList args;
    bool otherConfig;
    int exitCode;
  } cases[] = {
      {"a day without records", {QStringLiteral("--day"), QStringLiteral("2017-03-01")}, false, 0},
      {"no such day", {QStringLiteral("--day"), QStringLiteral("2017-02-30")}, false, 2},
      {"--day without a date", {QStringLiteral("--day")}, false, 2},
      {"two forms", {QStringLiteral("--csv"), QStringLiteral("--json")}, false, 2},
      {"unknown option", {QStringLiteral("--week")}, false, 2},
      {"database without the tables", {QStringLiteral("--json")}, true, 3},
  };
  const QString empty = writeConfig(QStringLiteral("empty.ini"), QStringLiteral("empty.db"));
  for (const auto& c : cases) {
    const auto outcome = report(c.args, c.otherConfig ? empty : QString());
    EXPECT_EQ(outcome.exitCode, c.exitCode) << c.name << ": " << outcome.err.toStdString();
    if (c.exitCode != 0) {
      EXPECT_TRUE(outcome.out.isEmpty()) << c.name;
    }
  }
  const auto missing = report({}, m_dir.filePath(QStringLiteral("none.ini")));
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_TRUE(missing.err.contains(QStringLiteral("configuration file not found")));
}

}  // namespace
