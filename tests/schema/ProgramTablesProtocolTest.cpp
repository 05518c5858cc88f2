/*
 * Fixes the exact texts and order that createOrUpgradeTables sends through a db::Connection over
 * FakeBackend. The backend forwards to a CatalogServer that records every text and keeps a catalog
 * of tables. Expected texts are built with probeOf and statementOf for each Step, so the tests pin
 * order and pairing rather than the SQL itself. Cases cover closed connections, a fresh database,
 * a second run, partly built or older tables, macid widening, and a refusal at a chosen text.
 */
#include "db/Connection.h"
#include "db/DbError.h"
#include "schema/ProgramTables.h"
#include "schema/SchemaSteps.h"
#include "support/CatalogServer.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

namespace dt::schema {
namespace {

using dt::test::CatalogServer;
using dt::test::FakeBackend;

using enum Step;

class ProgramTablesProtocol : public ::testing::Test {
 protected:
  // The connection shares m_server with the backend, so the tests can read and change the catalog
  // while createOrUpgradeTables runs.
  void SetUp() override { m_local.open(std::make_unique<FakeBackend>(m_server)); }

  // The texts of one createOrUpgradeTables run.
  QStringList run() {
    // The server keeps texts from earlier runs, so the count before this run marks where this
    // run's texts start.
    const qsizetype before = m_server->statements().size();
    createOrUpgradeTables(m_local);
    return m_server->statements().mid(before);
  }

  static QStringList statementsIn(const QStringList& texts) {
    QStringList out;
    for (const QString& t : texts) {
      // Same rule as the engine test: probes start with select, and everything else changes the
      // schema.
      if (!t.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive)) out << t;
    }
    return out;
  }

  // Every table of this version, as a second run would find it.
  void runToCompletion() { createOrUpgradeTables(m_local); }

  std::shared_ptr<CatalogServer> m_server = std::make_shared<CatalogServer>();
  db::Connection m_local;
};

TEST_F(ProgramTablesProtocol, ClosedConnectionSendsNothing) {
  m_local.close();
  int seen = 0;
  m_local.setStatementObserver([&](const QString&) { ++seen; });
  createOrUpgradeTables(m_local);
  // A closed connection sends nothing, calls no observer and throws nothing; a connection never
  // opened behaves the same.
  EXPECT_EQ(seen, 0);
  EXPECT_TRUE(m_server->sent.empty());

  db::Connection neverOpened;
  neverOpened.setStatementObserver([&](const QString&) { ++seen; });
  createOrUpgradeTables(neverOpened);
  EXPECT_EQ(seen, 0);
}

// A fresh database: every probe, byte for byte, and exactly the ten creations, the two
// m_sysauto additions and the invoice log's index, each right after its probe.
TEST_F(ProgramTablesProtocol, EmptyDatabaseGetsThirteenStatementsInStepOrder) {
  // DtLogEnddt, DtLivePrgnm and MacidWidth send only their probe here, and the invoice log's
  // column steps send nothing at all on a fresh database.
  const QStringList expected = {probeOf(DtLog),
                                statementOf(DtLog),
                                probeOf(DtLogEnddt),
                                probeOf(DtLog2),
                                statementOf(DtLog2),
                                probeOf(DtLog3),
                                statementOf(DtLog3),
                                probeOf(DtLive),
                                statementOf(DtLive),
                                probeOf(DtLivePrgnm),
                                probeOf(SysAuto),
                                statementOf(SysAuto),
                                probeOf(SysAutoIdxTp),
                                statementOf(SysAutoIdxTp),
                                probeOf(SysAutoIdxDa),
                                statementOf(SysAutoIdxDa),
                                probeOf(Login),
                                statementOf(Login),
                                probeOf(DtStart),
                                statementOf(DtStart),
                                probeOf(InvUpLog),
                                statementOf(InvUpLog),
                                probeOf(SysAuto2),
                                statementOf(SysAuto2),
                                probeOf(MacidWidth),
                                probeOf(InvUpLogIndex),
                                statementOf(InvUpLogIndex),
                                probeOf(DtLease),
                                statementOf(DtLease)};
  const QStringList sent = run();
  EXPECT_EQ(sent, expected);
  EXPECT_EQ(statementsIn(sent).size(), 13);
  // Ten tables: the index and the column additions add no catalog entries.
  EXPECT_EQ(m_server->catalog.size(), 10u);
}

TEST_F(ProgramTablesProtocol, SecondRunSendsProbesOnly) {
  runToCompletion();
  const QStringList second = run();
  EXPECT_TRUE(statementsIn(second).isEmpty())
      << statementsIn(second).join(QLatin1Char('\n')).toStdString();
  // Now that s_invuplog exists, its three column probes run, in their order.
  const QStringList expectedTail = {
      probeOf(InvUpLog), probeOf(InvUpLogFilnm), probeOf(InvUpLogRemak), probeOf(InvUpLogSts2),
      probeOf(SysAuto2), probeOf(MacidWidth),    probeOf(InvUpLogIndex), probeOf(DtLease)};
  // Only the tail is compared; the earlier probes are the same as on the first run.
  EXPECT_EQ(second.mid(second.size() - expectedTail.size()), expectedTail);
  // 19 texts: the 11 probes from DtLog through DtStart, plus these 8.
  EXPECT_EQ(second.size(), 19);
}

// A dropped invoice log takes its index with it: both come back, without column probes.
TEST_F(ProgramTablesProtocol, MissingInvoiceLogIsCreatedWithoutColumnProbes) {
  runToCompletion();
  // Only the catalog entry is erased; the index goes with it, so the run recreates both.
  m_server->catalog.erase(QStringLiteral("s_invuplog"));
  const QStringList sent = run();
  EXPECT_EQ(statementsIn(sent), (QStringList{statementOf(InvUpLog), statementOf(InvUpLogIndex)}));
  // A table created in this run gets no column probes, since it is made with its current columns.
  for (Step s : {InvUpLogFilnm, InvUpLogRemak, InvUpLogSts2}) {
    EXPECT_FALSE(sent.contains(probeOf(s))) << static_cast<int>(s);
  }
}

TEST_F(ProgramTablesProtocol, OlderInvoiceLogGetsOnlyItsMissingColumnsInOrder) {
  // This layout lacks filnm and sts2 and has remak, so only two columns are added, and the index
  // follows them.
  m_server->addTable(QStringLiteral("s_invuplog"), {"stno(10)", "serial", "invno(12)", "salno(20)",
                                                    "ssts(10)", "remak(50)", "usrid(16)", "entdt"});
  const QStringList statements = statementsIn(run());
  const QStringList invLog = statements.filter(QStringLiteral("s_invuplog"));
  EXPECT_EQ(invLog, (QStringList{statementOf(InvUpLogFilnm), statementOf(InvUpLogSts2),
                                 statementOf(InvUpLogIndex)}));
}

TEST_F(ProgramTablesProtocol, OlderStatusTablesGetTheirAddedColumns) {
  m_server->addTable(QStringLiteral("s_dtlog"),
                     {"serial", "stno(10)", "item(20)", "itmdsc(30)", "trndt"});
  m_server->addTable(QStringLiteral("s_dtLive"),
                     {"serial", "stno(10)", "chkdt", "usrid(16)", "entdt"});
  const QStringList statements = statementsIn(run());
  EXPECT_TRUE(statements.contains(statementOf(DtLogEnddt)));
  EXPECT_TRUE(statements.contains(statementOf(DtLivePrgnm)));
  EXPECT_FALSE(statements.contains(statementOf(DtLog)));
  EXPECT_FALSE(statements.contains(statementOf(DtLive)));
}

struct MacidCase {
  const char* name;
  QStringList columns;  // the macid columns syscolumns reports for m_sysauto2
  bool widened;
};

void PrintTo(const MacidCase& c, std::ostream* os) { *os << c.name; }

class ProgramTablesMacid : public ProgramTablesProtocol,
                           public ::testing::WithParamInterface<MacidCase> {};

// Widening needs exactly one macid column narrower than six; no column, two columns, or a width of
// six or more sends nothing.
TEST_P(ProgramTablesMacid, WidensOnlyOneColumnNarrowerThanSix) {
  QStringList columns = GetParam().columns;
  columns << QStringLiteral("stno(10)") << QStringLiteral("prgnm(30)") << QStringLiteral("seq");
  m_server->addTable(QStringLiteral("m_sysauto2"), columns);
  const QStringList statements = statementsIn(run());
  EXPECT_EQ(statements.contains(statementOf(MacidWidth)), GetParam().widened);
  // The table already exists, so it is never created again, whether or not macid is widened.
  EXPECT_FALSE(statements.contains(statementOf(SysAuto2)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramTablesMacid,
    ::testing::Values(MacidCase{"varchar4", {"macid(4)"}, true},
                      MacidCase{"varchar5", {"macid(5)"}, true},
                      MacidCase{"width6", {"macid(6)"}, false},
                      MacidCase{"width10", {"macid(10)"}, false}, MacidCase{"noColumn", {}, false},
                      MacidCase{"twoColumns", {"macid(4)", "macid(4)"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A refused statement ends the run there; what was created before it stays.
TEST_F(ProgramTablesProtocol, RefusedStatementEndsTheRunAndKeepsEarlierTables) {
  // refuseAt counts sent texts from 0: the probe and creation of s_dtlog are 0 and 1, the
  // DtLogEnddt probe is 2, the s_dtlog2 probe and creation are 3 and 4, and the s_dtlog3 probe is
  // 5, so 6 is its creation.
  m_server->refuseAt = 6;  // the creation of s_dtlog3
  EXPECT_THROW(createOrUpgradeTables(m_local), db::DbError);
  // Seven texts were sent, counting the refused one.
  ASSERT_EQ(m_server->sent.size(), 7u);
  EXPECT_EQ(m_server->statements().last(), statementOf(DtLog3));
  EXPECT_EQ(m_server->catalog.count(QStringLiteral("s_dtlog")), 1u);
  EXPECT_EQ(m_server->catalog.count(QStringLiteral("s_dtlog2")), 1u);
  EXPECT_EQ(m_server->catalog.count(QStringLiteral("s_dtlog3")), 0u);
}

TEST_F(ProgramTablesProtocol, RefusedProbeIsRaisedToo) {
  // The very first probe is refused, so the run throws after sending one text and creates nothing.
  m_server->refuseAt = 0;
  EXPECT_THROW(createOrUpgradeTables(m_local), db::DbError);
  EXPECT_EQ(m_server->sent.size(), 1u);
  EXPECT_TRUE(m_server->catalog.empty());
}

}  // namespace
}  // namespace dt::schema
