#include "db/Connection.h"
#include "fixtures/PosFixture.h"
#include "schema/ProgramTables.h"
#include "support/DtctlProcess.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

// `dtctl check` tells what the exports would refuse or warn about, and writes nothing.
namespace dt::cli {
namespace {

using Outcome = dt::test::DtctlOutcome;

class DtctlCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_config = m_dir.filePath(QStringLiteral("store.ini"));
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("einv"))));
  }

  void writeConfig(const QString& mig, const QString& mode = QStringLiteral("warn")) {
    QFile ini(m_config);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[DT]\r\nSTNO=001\r\nSVR1=sqlite\r\nDBNM1=remote.db\r\nSVR2=sqlite\r\n"
                             "DBNM2=local.db\r\neInvPath=%1\r\neMIG=%2\r\neCheck=%3\r\n")
                  .arg(m_dir.filePath(QStringLiteral("einv")), mig, mode)
                  .toUtf8());
  }

  // Three invoices due: a valid one, one whose random number the schema refuses and a
  // printed one with a carrier (a warning).
  void makeDatabase() {
    db::Connection c(fixtures::embeddedSettings(m_dir.filePath(QStringLiteral("local.db"))));
    c.open();
    schema::createOrUpgradeTables(c);
    fixtures::PosFixture fx(c);
    fx.createTables();
    fx.addBasics();
    const struct {
      const char* salno;
      const char* invno;
      fixtures::InvoiceRow row;
    } invoices[] = {
        {"SA0001", "AB00000001", {}},
        {"SA0002", "AB00000002", {.RADM = QStringLiteral("12X4")}},
        {"SA0003",
         "AB00000003",
         {.CaType = QStringLiteral("3J0002"), .CaID1 = QStringLiteral("/ABC1234")}},
    };
    for (auto i : invoices) {
      const QString salno = QLatin1String(i.salno);
      const QString invno = QLatin1String(i.invno);
      fx.addSale({.salno = salno, .invno = invno});
      fx.addSaleLine({.salno = salno});
      i.row.salno = salno;
      i.row.invno = invno;
      fx.addInvoice(i.row);
    }
  }

  // What an export would change: the program's log rows, the marks and the message folders.
  QString footprint() {
    db::Connection c(fixtures::embeddedSettings(m_dir.filePath(QStringLiteral("local.db"))));
    c.open();
    QStringList parts;
    for (const char* sql : {"select count(*) from s_invuplog", "select count(*) from s_dtlog3",
                            "select count(*) from P_INVDTL where crtXml is null"}) {
      db::Rowset r = c.query(QLatin1String(sql));
      r.first();
      parts << r.value(0).toString();
    }
    QDirIterator it(m_dir.filePath(QStringLiteral("einv")), QDir::AllEntries | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) parts << it.next();
    return parts.join(QLatin1Char('|'));
  }

  Outcome dtctl(const QStringList& args) {
    return dt::test::runDtctl(QStringList{QStringLiteral("--config"), m_config} + args);
  }

  QTemporaryDir m_dir;
  QString m_config;
};

struct ModeCase {
  const char* version;
  const char* mode;
  const char* type;
  const char* carrierSeverity;
  const char* summary;
};

TEST_F(DtctlCheck, PrintsEachProblemAndASummaryAndWritesNothing) {
  const ModeCase cases[] = {
      {"3.1", "warn", "C0401", "warning", "C0401: 3 due, 1 refused, 1 with warnings"},
      {"4.1", "block", "F0401", "refuse", "F0401: 3 due, 2 refused, 0 with warnings"},
  };
  makeDatabase();
  const QString before = footprint();
  EXPECT_EQ(before, QStringLiteral("0|0|3"));
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.version);
    writeConfig(QLatin1String(c.version), QLatin1String(c.mode));
    const Outcome r = dtctl({QStringLiteral("check"), QStringLiteral("C0401")});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString type = QLatin1String(c.type);
    EXPECT_TRUE(lines.contains(type + QStringLiteral(" AB00000002 random-number '12X4' refuse")))
        << r.out.toStdString();
    EXPECT_TRUE(lines.contains(type + QStringLiteral(" AB00000003 printed-carrier '3J0002' ") +
                               QLatin1String(c.carrierSeverity)))
        << r.out.toStdString();
    EXPECT_EQ(lines.last(), QLatin1String(c.summary));
    EXPECT_EQ(footprint(), before);
  }
}

TEST_F(DtctlCheck, JsonLinesAndExitStatus) {
  makeDatabase();
  writeConfig(QStringLiteral("3.1"));
  const Outcome r = dtctl({QStringLiteral("check"), QStringLiteral("--json"),
                           QStringLiteral("C0501"), QStringLiteral("C0401")});
  EXPECT_EQ(r.exitCode, 1);
  const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  EXPECT_TRUE(lines.contains(QStringLiteral(
      "{\"type\": \"C0401\", \"invoice\": \"AB00000003\", \"rule\": \"printed-carrier\", "
      "\"value\": \"3J0002\", \"severity\": \"warning\"}")))
      << r.out.toStdString();
  EXPECT_EQ(lines.last(),
            QStringLiteral("{\"summary\": {\"C0501\": {\"due\": 0, \"refuse\": 0, \"warning\": 0}, "
                           "\"C0401\": {\"due\": 3, \"refuse\": 1, \"warning\": 1}}}"));
  // Nothing refused: 0. A type that does not exist: 2.
  EXPECT_EQ(dtctl({QStringLiteral("check"), QStringLiteral("D0501")}).exitCode, 0);
  EXPECT_EQ(dtctl({QStringLiteral("check"), QStringLiteral("X0401")}).exitCode, 2);
  EXPECT_EQ(dtctl({QStringLiteral("check"), QStringLiteral("--jsn")}).exitCode, 2);
  EXPECT_EQ(footprint(), QStringLiteral("0|0|3"));
}

// The store's own tax ID is the seller of every invoice: when it fails, the check says so
// once, before the problems, and every invoice is refused by its seller-id rule.
TEST_F(DtctlCheck, AStoreWhoseOwnTaxIdFailsIsNamedFirstOnce) {
  makeDatabase();
  {
    db::Connection c(fixtures::embeddedSettings(m_dir.filePath(QStringLiteral("local.db"))));
    c.open();
    c.execute(QStringLiteral("update p_store set bizno='12345678' where stno='001'"));
  }
  writeConfig(QStringLiteral("4.1"));
  const Outcome text = dtctl({QStringLiteral("check"), QStringLiteral("C0401")});
  EXPECT_EQ(text.exitCode, 1);
  const QStringList lines = text.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_EQ(lines.first(), QStringLiteral("store 001: its tax ID '12345678' (p_store.bizno) fails "
                                          "the checksum; every invoice would be refused until "
                                          "it is corrected"));
  EXPECT_EQ(lines.filter(QStringLiteral("store 001")).size(), 1) << text.out.toStdString();
  EXPECT_TRUE(lines.contains(QStringLiteral("F0401 AB00000001 seller-id '12345678' refuse")))
      << text.out.toStdString();

  const Outcome json =
      dtctl({QStringLiteral("check"), QStringLiteral("--json"), QStringLiteral("C0401")});
  const QStringList jsonLines = json.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_FALSE(jsonLines.isEmpty());
  EXPECT_EQ(jsonLines.first(),
            QStringLiteral("{\"store\": {\"stno\": \"001\", \"bizno\": \"12345678\", \"rule\": "
                           "\"seller-id\", \"severity\": \"refuse\"}}"));
  EXPECT_EQ(jsonLines.last(),
            QStringLiteral("{\"summary\": {\"F0401\": {\"due\": 3, \"refuse\": 3, \"warning\": "
                           "0}}}"));

  // A valid identifier: no store line.
  {
    db::Connection c(fixtures::embeddedSettings(m_dir.filePath(QStringLiteral("local.db"))));
    c.open();
    c.execute(QStringLiteral("update p_store set bizno='12345675' where stno='001'"));
  }
  EXPECT_FALSE(dtctl({QStringLiteral("check")}).out.contains(QStringLiteral("store 001")));
}

// `dtctl run` says it on stderr before the task, and the task refuses the invoices.
TEST_F(DtctlCheck, RunWarnsOnStderrOfAStoreWhoseOwnTaxIdFails) {
  makeDatabase();
  {
    db::Connection c(fixtures::embeddedSettings(m_dir.filePath(QStringLiteral("local.db"))));
    c.open();
    c.execute(QStringLiteral("update p_store set bizno='12345678' where stno='001'"));
  }
  writeConfig(QStringLiteral("4.1"));
  const Outcome run = dtctl({QStringLiteral("run"), QStringLiteral("INVC0401")});
  EXPECT_TRUE(run.err.contains(QStringLiteral(
      "dtctl: warning: store 001: its tax ID '12345678' (p_store.bizno) fails the checksum")))
      << run.err.toStdString();
}

}  // namespace
}  // namespace dt::cli
