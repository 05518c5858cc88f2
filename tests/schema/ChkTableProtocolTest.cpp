/*
 * Checks the exact texts ChkTable sends through a db::Connection backed by FakeCatalogBackend. The
 * fake records every text in sent, answers probes from its catalog of tables and columns, applies
 * creations and alterations to that catalog, and can refuse the text at index refuseAt with a
 * DbError. kText pairs each step's probe with the statement sent when that probe finds nothing,
 * and Step fixes their order. The tests cover a fresh database, a second run, older or dropped
 * tables, the m_sysauto2 macid width and refusals. run() isolates one call's texts, and
 * statementsIn() keeps the ones that are not selects.
 */
#include "db/Connection.h"
#include "db/DbError.h"
#include "schema/ChkTable.h"
#include "support/FakeCatalogBackend.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

namespace dt::schema {
namespace {

using dt::test::FakeCatalogBackend;

// The texts as the server must receive them, in step order.
enum Step {
  // Each enumerator indexes kText and kStepCount sizes that array, so a step added before
  // kStepCount needs a pair at the same position in kText.
  kDtlog,
  kDtlogEnddt,
  kDtlog2,
  kDtlog3,
  kDtLive,
  kDtLivePrgnm,
  kSysAuto,
  kSysAutoIdxTp,
  kSysAutoIdxDa,
  kLogin,
  kDtStart,
  kInvUpLog,
  kInvUpLogFilnm,
  kInvUpLogRemak,
  kInvUpLogSts2,
  kSysAuto2,
  kMacidWidth,
  kInvUpLogIndex,
  kStepCount
};
// Each pair is the probe, then the statement. Both are compared byte for byte, blanks and tabs
// included, so they must match exactly what ChkTable builds.
const std::array<std::pair<const char*, const char*>, kStepCount> kText = {{
    {" select  id   from   sysobjects   where   id   =   object_id('s_dtlog')",
     " CREATE TABLE s_dtlog   (serial int IDENTITY(1,1),  stno varchar(10) ,  item nvarchar(20), "
     "itmdsc nvarchar(30), trndt Datetime, enddt Datetime, qty int, usrid varchar(16), entdt "
     "Datetime, CONSTRAINT PK_s_dtlog PRIMARY KEY (serial,stno,item,trndt))"},
    {" select   *   from   syscolumns   where   id=( select id from sysobjects where "
     "name='s_dtlog') and name='enddt'",
     " ALTER table s_dtlog add enddt  datetime  "},
    {" select   *   from   sysobjects   where   id   =   object_id('s_dtlog2')",
     " CREATE TABLE s_dtlog2  ( [serial] [int] IDENTITY(1,1) , stno varchar(10) ,  item "
     "nvarchar(20) ,  itmdsc nvarchar(50) ,  trndt Datetime, qty int, usrid varchar(16), entdt "
     "Datetime,    CONSTRAINT PK_s_dtlog2 PRIMARY KEY (serial,stno,item,trndt))"},
    {" select   *   from   sysobjects   where   id   =   object_id('s_dtlog3')",
     " CREATE TABLE s_dtlog3  ( [serial] [int] IDENTITY(1,1) , stno varchar(10) ,  sheet "
     "nvarchar(20) ,  trndt Datetime, dir nvarchar(1) ,  remark nvarchar(60) ,  usrid varchar(16), "
     "entdt Datetime,    CONSTRAINT PK_s_dtlog3 PRIMARY KEY (serial,stno,sheet,trndt))"},
    {" select   *   from   sysobjects   where   id   =   object_id('s_dtLive')",
     " CREATE TABLE s_dtLive  ( [serial] [int] IDENTITY(1,1) , stno varchar(10) ,  chkdt Datetime, "
     "prgnm varchar(10), usrid varchar(16), entdt Datetime,    CONSTRAINT PK_s_dtLive PRIMARY KEY "
     "(serial,stno,chkdt))"},
    {" select name from syscolumns  where id=( select id from sysobjects where name='s_dtLive') "
     "and name='prgnm'",
     " ALTER TABLE s_dtLive ADD prgnm varchar(10) "},
    {" select  id   from   sysobjects   where   id   =   object_id('m_sysauto')",
     " CREATE TABLE m_sysauto(  \tmacid varchar(6) NOT NULL, \tstno varchar(10) NOT NULL, \tprgnm "
     "varchar(10) NOT NULL, \tseq int NOT NULL, \tbtime nvarchar(10) NULL, \tetime nvarchar(10) "
     "NULL, \tintal int NULL, \tact nvarchar(10) NULL,  \tINOUT nvarchar(3) NULL, \tw1 bit NULL, "
     "\tw2 bit NULL, \tw3 bit NULL, \tw4 bit NULL, \tw5 bit NULL, \tw6 bit NULL, \tw0 bit NULL, "
     "\tremark nvarchar(20) NULL,  \tusrid char(10) NULL, \tentdt datetime NULL, \tCONSTRAINT "
     "PK_m_sysauto PRIMARY KEY CLUSTERED ( macid ASC, stno ASC, prgnm ASC, seq ASC ) ) "},
    {" select name from syscolumns  where id=( select id from sysobjects where name='m_sysauto') "
     "and name='idx_tp'",
     " alter table m_sysauto add idx_tp integer "},
    {" select name from syscolumns  where id=( select id from sysobjects where name='m_sysauto') "
     "and name='idx_da'",
     " alter table m_sysauto add idx_da integer "},
    {" select  id   from   sysobjects   where   id   =   object_id('T_Login')",
     " CREATE TABLE T_Login(  suser nvarchar(12) NOT NULL,  dt datetime NOT NULL,  stno "
     "varchar(10) NULL, prgnm varchar(10) NULL,  usrid varchar(12) NULL,  entdt datetime NULL,  "
     "CONSTRAINT PK_T_FileIO PRIMARY KEY CLUSTERED (suser ASC,dt ASC) )  "},
    {" select * from sysobjects where id=object_id('s_dtStart')",
     " CREATE TABLE s_dtStart(   serial int IDENTITY(1,1) NOT NULL,  stno varchar(10) NOT NULL, "
     "macid nvarchar(10), ip varchar(20) NULL, remark varchar(20) NULL, entdt datetime NULL, "
     "CONSTRAINT PK_s_dtStart PRIMARY KEY CLUSTERED(\tserial ASC,\tstno ASC)  )  "},
    {" select * from sysobjects where id=object_id('s_invuplog')",
     " CREATE TABLE s_invuplog(  stno nvarchar(10) NOT NULL,\tserial int NOT NULL,invno "
     "nvarchar(12) NOT NULL,salno nvarchar(20) NULL,ssts nvarchar(10) NULL, filnm varchar(100) "
     "NULL, sts2 varchar(2), remak varchar(50), usrid nvarchar(16) NULL,\tentdt datetime NULL  "
     "CONSTRAINT PK_s_invuplog PRIMARY KEY CLUSTERED (stno ASC,serial ASC,invno ASC))  "},
    {" select name from syscolumns  where id=( select id from sysobjects where name='s_invuplog') "
     "and name='filnm'",
     " alter table s_invuplog add filnm varchar(100) "},
    {" select name from syscolumns  where id=( select id from sysobjects where name='s_invuplog') "
     "and name='remak'",
     " alter table s_invuplog add remak varchar(50) "},
    {" select name from syscolumns  where id=( select id from sysobjects where name='s_invuplog') "
     "and name='sts2'",
     " alter table s_invuplog add sts2 varchar(2) "},
    {" select  id   from   sysobjects   where   id   =   object_id('m_sysauto2')",
     " CREATE TABLE m_sysauto2(  macid varchar(6) NOT NULL,stno varchar(10) NULL,prgnm char(30) "
     "NOT NULL,seq int NOT NULL,btime nvarchar(10) NULL ,etime nvarchar(10) NULL,intal int "
     "NULL,act nvarchar(10) NULL,INOUT nvarchar(3) NULL, w1 bit NULL,w2 bit NULL,w3 bit NULL,w4 "
     "bit NULL,w5 bit NULL,w6 bit NULL,w0 bit NULL, remark nvarchar(20) NULL,sysno int NULL,sysdt "
     "datetime NULL ,idx_tp int NULL,idx_da int NULL,custno varchar(20) NULL,usrid char(10) "
     "NULL,entdt datetime NULL ) "},
    {" select name,prec from syscolumns where id=( select id from sysobjects where "
     "name='m_sysauto2') and name='macid'",
     " ALTER TABLE m_sysauto2 ALTER COLUMN macid nvarchar(6)"},
    {" select name from sysindexes where id=object_id('s_invuplog') and "
     "name='IX_s_invuplog_invno'",
     " CREATE INDEX IX_s_invuplog_invno ON s_invuplog (invno, stno, serial)"},
}};

// Latin-1 conversion is enough because every text in kText is ASCII.
QString probeOf(Step s) { return QString::fromLatin1(kText[s].first); }
QString statementOf(Step s) { return QString::fromLatin1(kText[s].second); }

class ChkTableProtocol : public ::testing::Test {
 protected:
  // The connection takes the backend, and m_state is shared with it, so the test can read sent and
  // edit the catalog afterwards.
  void SetUp() override { m_local.open(std::make_unique<FakeCatalogBackend>(m_state)); }

  // The texts of one ChkTable run.
  QStringList run() {
    // Texts sent by earlier runs are skipped, so the result holds only this call's texts.
    const qsizetype before = m_state->sent.size();
    ChkTable(m_local);
    return m_state->sent.mid(before);
  }

  static QStringList statementsIn(const QStringList& texts) {
    QStringList out;
    for (const QString& t : texts) {
      // Probes start with a blank, so each text is trimmed before the check; anything that is not
      // a select counts as a statement.
      if (!t.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive)) out << t;
    }
    return out;
  }

  // Every table of this version, as a second run would find it.
  void runToCompletion() { ChkTable(m_local); }

  std::shared_ptr<FakeCatalogBackend::State> m_state =
      std::make_shared<FakeCatalogBackend::State>();
  db::Connection m_local;
};

TEST_F(ChkTableProtocol, ClosedConnectionSendsNothing) {
  // A connection closed after opening and one never opened both make ChkTable send nothing and
  // never reach the statement observer.
  m_local.close();
  int seen = 0;
  m_local.setStatementObserver([&](const QString&) { ++seen; });
  ChkTable(m_local);
  EXPECT_EQ(seen, 0);
  EXPECT_TRUE(m_state->sent.isEmpty());

  db::Connection neverOpened;
  neverOpened.setStatementObserver([&](const QString&) { ++seen; });
  ChkTable(neverOpened);
  EXPECT_EQ(seen, 0);
}

// A fresh database: every probe, byte for byte, and exactly the nine creations, the two
// m_sysauto additions and the invoice log's index, each right after its probe.
TEST_F(ChkTableProtocol, EmptyDatabaseGetsTwelveStatementsInStepOrder) {
  // s_dtlog and s_dtLive are created with enddt and prgnm, so their column probes find them and no
  // ALTER is sent. m_sysauto is created without idx_tp and idx_da, so both additions follow. The
  // new s_invuplog skips its three column probes, and the new m_sysauto2 has a macid width of six,
  // so it is not widened.
  const QStringList expected = {probeOf(kDtlog),
                                statementOf(kDtlog),
                                probeOf(kDtlogEnddt),
                                probeOf(kDtlog2),
                                statementOf(kDtlog2),
                                probeOf(kDtlog3),
                                statementOf(kDtlog3),
                                probeOf(kDtLive),
                                statementOf(kDtLive),
                                probeOf(kDtLivePrgnm),
                                probeOf(kSysAuto),
                                statementOf(kSysAuto),
                                probeOf(kSysAutoIdxTp),
                                statementOf(kSysAutoIdxTp),
                                probeOf(kSysAutoIdxDa),
                                statementOf(kSysAutoIdxDa),
                                probeOf(kLogin),
                                statementOf(kLogin),
                                probeOf(kDtStart),
                                statementOf(kDtStart),
                                probeOf(kInvUpLog),
                                statementOf(kInvUpLog),
                                probeOf(kSysAuto2),
                                statementOf(kSysAuto2),
                                probeOf(kMacidWidth),
                                probeOf(kInvUpLogIndex),
                                statementOf(kInvUpLogIndex)};
  const QStringList sent = run();
  EXPECT_EQ(sent, expected);
  // Twelve statements: nine creations, the two m_sysauto additions and the index, leaving nine
  // tables in the catalog.
  EXPECT_EQ(statementsIn(sent).size(), 12);
  EXPECT_EQ(m_state->tables.size(), 9u);
}

TEST_F(ChkTableProtocol, SecondRunSendsProbesOnly) {
  runToCompletion();
  const QStringList second = run();
  EXPECT_TRUE(statementsIn(second).isEmpty())
      << statementsIn(second).join(QLatin1Char('\n')).toStdString();
  // Now that s_invuplog exists, its three column probes run, in their order.
  const QStringList expectedTail = {
      probeOf(kInvUpLog), probeOf(kInvUpLogFilnm), probeOf(kInvUpLogRemak), probeOf(kInvUpLogSts2),
      probeOf(kSysAuto2), probeOf(kMacidWidth),    probeOf(kInvUpLogIndex)};
  EXPECT_EQ(second.mid(second.size() - expectedTail.size()), expectedTail);
  // Each of the eighteen steps sends exactly its probe and nothing more.
  EXPECT_EQ(second.size(), 18);
}

// A dropped invoice log takes its index with it: both come back, without column probes.
TEST_F(ChkTableProtocol, MissingInvoiceLogIsCreatedWithoutColumnProbes) {
  runToCompletion();
  // With the table gone the index probe finds nothing either, so both the table and its index are
  // sent again.
  m_state->tables.erase(QStringLiteral("s_invuplog"));
  const QStringList sent = run();
  EXPECT_EQ(statementsIn(sent), (QStringList{statementOf(kInvUpLog), statementOf(kInvUpLogIndex)}));
  // A table just created is taken as complete, so its column probes are not sent.
  for (Step s : {kInvUpLogFilnm, kInvUpLogRemak, kInvUpLogSts2}) {
    EXPECT_FALSE(sent.contains(probeOf(s))) << s;
  }
}

TEST_F(ChkTableProtocol, OlderInvoiceLogGetsOnlyItsMissingColumnsInOrder) {
  // This older table has remak but lacks filnm and sts2, and it has no index yet; each column name
  // carries its width in brackets for the fake.
  FakeCatalogBackend::addTable(*m_state, QStringLiteral("s_invuplog"),
                               {"stno(10)", "serial", "invno(12)", "salno(20)", "ssts(10)",
                                "remak(50)", "usrid(16)", "entdt"});
  const QStringList statements = statementsIn(run());
  const QStringList invLog = statements.filter(QStringLiteral("s_invuplog"));
  // The two missing columns come in step order, filnm before sts2, and the index follows them.
  EXPECT_EQ(invLog, (QStringList{statementOf(kInvUpLogFilnm), statementOf(kInvUpLogSts2),
                                 statementOf(kInvUpLogIndex)}));
}

TEST_F(ChkTableProtocol, OlderStatusTablesGetTheirAddedColumns) {
  // Tables of an older layout without enddt and prgnm are altered rather than created again.
  FakeCatalogBackend::addTable(*m_state, QStringLiteral("s_dtlog"),
                               {"serial", "stno(10)", "item(20)", "itmdsc(30)", "trndt"});
  FakeCatalogBackend::addTable(*m_state, QStringLiteral("s_dtLive"),
                               {"serial", "stno(10)", "chkdt", "usrid(16)", "entdt"});
  const QStringList statements = statementsIn(run());
  EXPECT_TRUE(statements.contains(statementOf(kDtlogEnddt)));
  EXPECT_TRUE(statements.contains(statementOf(kDtLivePrgnm)));
  EXPECT_FALSE(statements.contains(statementOf(kDtlog)));
  EXPECT_FALSE(statements.contains(statementOf(kDtLive)));
}

struct MacidCase {
  const char* name;
  QStringList columns;  // the macid columns syscolumns reports for m_sysauto2
  // Whether the run must send the ALTER of macid to nvarchar(6).
  bool widened;
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const MacidCase& c, std::ostream* os) { *os << c.name; }

// Runs on the same fixture, once per MacidCase.
class ChkTableMacid : public ChkTableProtocol, public ::testing::WithParamInterface<MacidCase> {};

TEST_P(ChkTableMacid, WidensOnlyOneColumnNarrowerThanSix) {
  QStringList columns = GetParam().columns;
  // The other key columns are added so that m_sysauto2 exists and only macid varies between cases.
  columns << QStringLiteral("stno(10)") << QStringLiteral("prgnm(30)") << QStringLiteral("seq");
  FakeCatalogBackend::addTable(*m_state, QStringLiteral("m_sysauto2"), columns);
  const QStringList statements = statementsIn(run());
  // Widths four and five are widened. Six, ten, no macid column and two macid columns are all left
  // alone, so a widening needs exactly one reported macid column narrower than six.
  EXPECT_EQ(statements.contains(statementOf(kMacidWidth)), GetParam().widened);
  // m_sysauto2 exists, so its creation is never sent.
  EXPECT_FALSE(statements.contains(statementOf(kSysAuto2)));
}

// The name generator makes each case's test name its name field.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChkTableMacid,
    ::testing::Values(MacidCase{"varchar4", {"macid(4)"}, true},
                      MacidCase{"varchar5", {"macid(5)"}, true},
                      MacidCase{"width6", {"macid(6)"}, false},
                      MacidCase{"width10", {"macid(10)"}, false}, MacidCase{"noColumn", {}, false},
                      MacidCase{"twoColumns", {"macid(4)", "macid(4)"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A refused statement ends the run there; what was created before it stays.
TEST_F(ChkTableProtocol, RefusedStatementEndsTheRunAndKeepsEarlierTables) {
  // Counting from zero: the probe and creation of s_dtlog, the enddt probe, the probe and creation
  // of s_dtlog2, the probe of s_dtlog3, and then at index 6 its creation.
  m_state->refuseAt = 6;  // the creation of s_dtlog3
  EXPECT_THROW(ChkTable(m_local), db::DbError);
  // The refused text is still recorded in sent, and nothing after it is sent.
  ASSERT_EQ(m_state->sent.size(), 7);
  EXPECT_EQ(m_state->sent.last(), statementOf(kDtlog3));
  // Tables created before the refusal stay; the refused one never enters the catalog.
  EXPECT_EQ(m_state->tables.count(QStringLiteral("s_dtlog")), 1u);
  EXPECT_EQ(m_state->tables.count(QStringLiteral("s_dtlog2")), 1u);
  EXPECT_EQ(m_state->tables.count(QStringLiteral("s_dtlog3")), 0u);
}

TEST_F(ChkTableProtocol, RefusedProbeIsRaisedToo) {
  // Refusing the very first probe throws as well, before any table exists.
  m_state->refuseAt = 0;
  EXPECT_THROW(ChkTable(m_local), db::DbError);
  EXPECT_EQ(m_state->sent.size(), 1);
  EXPECT_TRUE(m_state->tables.empty());
}

}  // namespace
}  // namespace dt::schema
