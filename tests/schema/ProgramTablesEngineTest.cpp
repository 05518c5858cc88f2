/*
 * Runs createOrUpgradeTables on the real engine behind EngineTest and inspects what it leaves. It
 * checks the tables and columns made on an empty database, that a second run only probes, and that
 * the invoice-log lookups seek its index under SQLite's own planner. It also checks that an older
 * invoice log gains filnm and sts2, and that a narrow m_sysauto2.macid is widened to six. The
 * fixture helpers read the engine's record of sent texts, m_sent, and the engine's catalog views.
 */
#include "schema/ProgramTables.h"
#include "support/EngineTest.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace dt::schema {
namespace {

class ProgramTablesEngine : public test::EngineTest {
 protected:
  // Clears m_sent first so only this run counts, then drops every text that begins with select,
  // keeping the statements that change the schema; texts are trimmed because some begin with a
  // space.
  QStringList statementsOfOneRun() {
    m_sent.clear();
    createOrUpgradeTables(m_db);
    QStringList out;
    for (const QString& t : m_sent) {
      if (!t.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive)) out << t;
    }
    return out;
  }

  QStringList columnsOf(const QString& table) {
    QStringList out;
    // Names are lower-cased so the checks do not depend on the case the engine reports.
    for (const db::ColumnInfo& c : m_db.tableInfo(table).columns) out << c.name.toLower();
    return out;
  }

  // Reads the declared width of m_sysauto2.macid from the engine's syscolumns view.
  int macidPrec() {
    return scalar(QStringLiteral("select prec from syscolumns where id=object_id('m_sysauto2') "
                                 "and name='macid'"))
        .toInt();
  }
};

TEST_F(ProgramTablesEngine, EmptyDatabaseGetsAllTenTablesThenProbesOnly) {
  // 13 statements: ten table creations, the two m_sysauto column additions and the invoice log's
  // index.
  EXPECT_EQ(statementsOfOneRun().size(), 13);
  for (const char* table : {"s_dtlog", "s_dtlog2", "s_dtlog3", "s_dtLive", "m_sysauto", "T_Login",
                            "s_dtStart", "s_invuplog", "m_sysauto2", "s_dtLease"}) {
    EXPECT_NO_THROW(m_db.tableInfo(QString::fromLatin1(table))) << table;
  }
  EXPECT_TRUE(columnsOf(QStringLiteral("m_sysauto")).contains(QStringLiteral("idx_tp")));
  EXPECT_TRUE(columnsOf(QStringLiteral("m_sysauto")).contains(QStringLiteral("idx_da")));
  EXPECT_TRUE(columnsOf(QStringLiteral("s_invuplog")).contains(QStringLiteral("remak")));
  // A freshly created m_sysauto2 already has a macid six wide, so no widening is needed.
  EXPECT_EQ(macidPrec(), 6);
  // The invoice log's index is listed; the engine's own index for the key is not.
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from sysindexes where "
                                  "id=object_id('s_invuplog')"))
                .toInt(),
            1);
  EXPECT_EQ(scalar(QStringLiteral("select name from sysindexes where id=object_id('s_invuplog')"))
                .toString(),
            QStringLiteral("IX_s_invuplog_invno"));
  // With every table present, the second run's texts are all select probes.
  EXPECT_TRUE(statementsOfOneRun().isEmpty());
}

// How SQLite would run `sql` on the database the engine left: the details of its query plan.
QString queryPlan(const QString& path, const QString& sql) {
  sqlite3* db = nullptr;
  QString plan;
  // The file is opened read-only on its own SQLite connection, apart from the engine.
  if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    // The columns name the engine's collation; its order does not change the plan.
    sqlite3_create_collation(
        db, "tsql", SQLITE_UTF8, nullptr, [](void*, int n1, const void* a, int n2, const void* b) {
          const int common = std::memcmp(a, b, static_cast<size_t>(std::min(n1, n2)));
          return common != 0 ? common : n1 - n2;
        });
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = ("EXPLAIN QUERY PLAN " + sql).toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), -1, &stmt, nullptr) == SQLITE_OK) {
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        // Column 3 of each EXPLAIN QUERY PLAN row is its detail text; each becomes one line of the
        // result.
        plan += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3))) +
                QLatin1Char('\n');
      }
    } else {
      // On a prepare failure the error message becomes the plan, so the test's failure output
      // shows it.
      plan = QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_finalize(stmt);
  }
  // Called whether or not the open succeeded, since sqlite3_open_v2 can return a handle even on
  // failure.
  sqlite3_close(db);
  return plan;
}

// Every upload asks the invoice log about each waiting file and numbers each new row from the
// highest serial of its store and invoice. The log grows with every invoice, so both must seek
// the index rather than walk the store's rows: a walk made each new row cost more than the one
// before.
TEST_F(ProgramTablesEngine, InvoiceLogLookupsSeekTheIndex) {
  createOrUpgradeTables(m_db);
  // The engine's connection is closed before SQLite opens the same file on its own.
  m_db.close();
  const QString path = m_dir.filePath(QStringLiteral("pos.db"));
  for (const char* sql :
       {"SELECT max(serial) FROM s_invuplog WHERE stno='001' AND invno='AB12345678'",
        "SELECT count(*) FROM s_invuplog WHERE invno='AB12345678' AND ssts='C0401' AND "
        "filnm='x.xml' AND sts2='1'"}) {
    const QString plan = queryPlan(path, QString::fromLatin1(sql));
    // The max query constrains both columns of the index, (invno, stno); the count query
    // constrains only invno, which is the index's leading column. Either is a seek.
    EXPECT_TRUE(plan.contains(QLatin1String("INDEX IX_s_invuplog_invno (invno=? AND stno=?)")) ||
                plan.contains(QLatin1String("INDEX IX_s_invuplog_invno (invno=?)")))
        << sql << "\n"
        << plan.toStdString();
  }
}

TEST_F(ProgramTablesEngine, OlderInvoiceLogGetsFilnmAndSts2) {
  // Builds the invoice log in an older layout: it has remak but neither filnm nor sts2.
  exec(
      QStringLiteral("CREATE TABLE s_invuplog(stno nvarchar(10) NOT NULL, serial int NOT NULL, "
                     "invno nvarchar(12) NOT NULL, salno nvarchar(20) NULL, ssts nvarchar(10) "
                     "NULL, remak varchar(50), usrid nvarchar(16) NULL, entdt datetime NULL "
                     "CONSTRAINT PK_s_invuplog PRIMARY KEY CLUSTERED (stno ASC,serial "
                     "ASC,invno ASC))"));
  const QStringList invLog = statementsOfOneRun().filter(QStringLiteral("s_invuplog"));
  // Three statements: filnm and sts2 are added in that order, then the index; remak is already
  // present and is left alone.
  ASSERT_EQ(invLog.size(), 3);
  EXPECT_TRUE(invLog[0].contains(QStringLiteral("filnm")));
  EXPECT_TRUE(invLog[1].contains(QStringLiteral("sts2")));
  EXPECT_TRUE(invLog[2].startsWith(QStringLiteral(" CREATE INDEX IX_s_invuplog_invno")));
  const QStringList cols = columnsOf(QStringLiteral("s_invuplog"));
  EXPECT_TRUE(cols.contains(QStringLiteral("filnm")));
  EXPECT_TRUE(cols.contains(QStringLiteral("sts2")));
  // The added filnm takes a file name of 100 characters and refuses 101.
  exec(QStringLiteral("insert into s_invuplog (stno,serial,invno,filnm) values ('001',1,'A','") +
       QString(100, QLatin1Char('f')) + QStringLiteral("')"));
  EXPECT_FALSE(errorOf(QStringLiteral("insert into s_invuplog (stno,serial,invno,filnm) values "
                                      "('001',2,'A','") +
                       QString(101, QLatin1Char('f')) + QStringLiteral("')"))
                   .isEmpty());
}

struct MacidCase {
  const char* declared;
  bool widened;
};

// Names each case by its declared type in test output.
void PrintTo(const MacidCase& c, std::ostream* os) { *os << c.declared; }

class ProgramTablesEngineMacid : public ProgramTablesEngine,
                                 public ::testing::WithParamInterface<MacidCase> {};

TEST_P(ProgramTablesEngineMacid, NarrowMachineNumberIsWidenedToSix) {
  exec(QStringLiteral("CREATE TABLE m_sysauto2(macid %1 NOT NULL, stno varchar(10) NULL, prgnm "
                      "char(30) NOT NULL, seq int NOT NULL)")
           .arg(QString::fromLatin1(GetParam().declared)));
  const QStringList statements = statementsOfOneRun().filter(QStringLiteral("m_sysauto2"));
  // Only varchar(4) is narrower than six and gets one statement; both six-wide types are left as
  // they are.
  EXPECT_EQ(statements.size(), GetParam().widened ? 1 : 0);
  EXPECT_EQ(macidPrec(), 6);
  // Whatever the starting type, six characters now fit and seven are refused.
  exec(QStringLiteral("insert into m_sysauto2 (macid,prgnm,seq) values ('123456','INVC0401',1)"));
  EXPECT_FALSE(errorOf(QStringLiteral("insert into m_sysauto2 (macid,prgnm,seq) values "
                                      "('1234567','INVC0401',2)"))
                   .isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgramTablesEngineMacid,
                         ::testing::Values(MacidCase{"varchar(4)", true},
                                           MacidCase{"varchar(6)", false},
                                           MacidCase{"nvarchar(6)", false}));

}  // namespace
}  // namespace dt::schema
