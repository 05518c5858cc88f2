#include "db/Connection.h"
#include "fixtures/PosFixture.h"
#include "schema/ProgramTables.h"

#include "support/DtctlProcess.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

// `dtctl run` runs one task as the runner does, on the configuration's local database.
namespace dt::einvoice {
namespace {

using Outcome = dt::test::DtctlOutcome;

class DtctlRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_config = m_dir.filePath(QStringLiteral("store.ini"));
    writeConfig(QStringLiteral("3.1"));
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("einv"))));
  }

  void writeConfig(const QString& mig) {
    QFile ini(m_config);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[DT]\r\nSTNO=001\r\nSVR1=sqlite\r\nDBNM1=remote.db\r\nSVR2=sqlite\r\n"
                             "DBNM2=local.db\r\neInvPath=%1\r\neMIG=%2\r\n")
                  .arg(m_dir.filePath(QStringLiteral("einv")), mig)
                  .toUtf8());
  }

  // The store's database with one invoice due for C0401; `key` replaces its invoice key.
  void makeDatabase(std::optional<QVariant> key = std::nullopt) {
    db::Connection c(fixtures::embeddedSettings(m_dir.filePath(QStringLiteral("local.db"))));
    c.open();
    schema::createOrUpgradeTables(c);
    fixtures::PosFixture fx(c);
    fx.createTables();
    fx.addBasics();
    fx.addSale();
    fx.addSaleLine();
    fx.addInvoice({.ikey = key});
  }

  QString scalar(const QString& sql) {
    db::Connection c(fixtures::embeddedSettings(m_dir.filePath(QStringLiteral("local.db"))));
    c.open();
    db::Rowset r = c.query(sql);
    r.first();
    return r.isEmpty() ? QString() : r.text(r.columnNames().first());
  }

  Outcome dtctl(const QStringList& args) {
    return dt::test::runDtctl(QStringList{QStringLiteral("--config"), m_config} + args);
  }

  QStringList srcFiles(const QString& type) {
    return QDir(m_dir.filePath(QStringLiteral("einv/") + type + QStringLiteral("/SRC")))
        .entryList(QDir::Files);
  }

  QTemporaryDir m_dir;
  QString m_config;
};

TEST_F(DtctlRun, RunsTheExportAndPrintsItsStatusTexts) {
  makeDatabase();
  const Outcome r = dtctl({QStringLiteral("run"), QStringLiteral("INVC0401")});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // The task's status texts, then the run's summary.
  ASSERT_EQ(lines.size(), 3) << r.out.toStdString();
  EXPECT_EQ(lines[0], QStringLiteral("INVC0401 處理中..."));
  EXPECT_TRUE(
      QRegularExpression(QStringLiteral("^ \\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d C0401產檔中..$"))
          .match(lines[1])
          .hasMatch())
      << lines[1].toStdString();
  EXPECT_EQ(lines[2], QStringLiteral("C0401: 1 written, 0 refused"));
  const QStringList files = srcFiles(QStringLiteral("C0401"));
  ASSERT_EQ(files.size(), 1);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^12345675_AB12345678_\\d{10}\\.xml$"))
                  .match(files[0])
                  .hasMatch());
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from P_INVDTL where crtXml is not null")),
            QStringLiteral("1"));
  EXPECT_EQ(scalar(QStringLiteral("select filnm from s_invuplog where sts2='1'")), files[0]);
}

TEST_F(DtctlRun, TheKeyTestIsAlwaysOn) {
  makeDatabase(QVariant(QStringLiteral("bm90IGEga2V5IGF0IGFsbA==")));
  const Outcome r = dtctl({QStringLiteral("run"), QStringLiteral("INVC0401")});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(srcFiles(QStringLiteral("C0401")).isEmpty());
  EXPECT_EQ(scalar(QStringLiteral("select remak from s_invuplog")), QStringLiteral("驗證失敗"));
  // A refusal waits for a corrected record; it is no failure of the run.
  EXPECT_TRUE(r.out.endsWith(QStringLiteral("\nC0401: 0 written, 1 refused\n")))
      << r.out.toStdString();
}

TEST_F(DtctlRun, TheConfiguredMigVersionNamesTheDirectories) {
  writeConfig(QStringLiteral("4.1"));
  makeDatabase();
  const Outcome r = dtctl({QStringLiteral("run"), QStringLiteral("INVC0401")});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains(QStringLiteral(" F0401產檔中..")));
  EXPECT_EQ(srcFiles(QStringLiteral("F0401")).size(), 1);
  EXPECT_EQ(scalar(QStringLiteral("select ssts from s_invuplog")), QStringLiteral("F0401"));
}

TEST_F(DtctlRun, AnErrorThatEscapesTheTaskExitsWithOne) {
  // No point-of-sale tables: the main selection fails, which the export does not handle.
  db::Connection c(fixtures::embeddedSettings(m_dir.filePath(QStringLiteral("local.db"))));
  c.open();
  schema::createOrUpgradeTables(c);
  c.close();
  const Outcome r = dtctl({QStringLiteral("run"), QStringLiteral("INVC0501")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains(QStringLiteral("P_INVDTL"), Qt::CaseInsensitive))
      << r.err.toStdString();
  EXPECT_TRUE(r.out.contains(QStringLiteral("INVC0501 處理中...")));
}

TEST_F(DtctlRun, UnknownCodesAndBadCommandLinesExitWithTwo) {
  makeDatabase();
  for (const QStringList& args :
       {QStringList{QStringLiteral("run")},
        QStringList{QStringLiteral("run"), QStringLiteral("invc0401")},
        QStringList{QStringLiteral("run"), QStringLiteral("DATA1500")},
        QStringList{QStringLiteral("run"), QStringLiteral("INVC0401"), QStringLiteral("x")},
        QStringList{QStringLiteral("run"), QStringLiteral("--bogus"),
                    QStringLiteral("INVC0401")}}) {
    const Outcome r = dtctl(args);
    EXPECT_EQ(r.exitCode, 2) << args.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(r.err.isEmpty());
    EXPECT_TRUE(r.out.isEmpty());
  }
  EXPECT_TRUE(srcFiles(QStringLiteral("C0401")).isEmpty());
}

TEST_F(DtctlRun, AMissingConfigurationExitsWithOne) {
  m_config = m_dir.filePath(QStringLiteral("none.ini"));
  const Outcome r = dtctl({QStringLiteral("run"), QStringLiteral("INVC0401")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains(QStringLiteral("none.ini")));
}

}  // namespace
}  // namespace dt::einvoice
