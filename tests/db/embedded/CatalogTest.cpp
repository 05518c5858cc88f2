#include "EngineFixture.h"
#include "schema/SchemaSteps.h"

#include <sqlite3.h>

#include <QDir>

namespace dt::db::test {
namespace {

class CatalogTest : public EngineFixture {
 protected:
  // Runs the schema bootstrap's probes as the program sends them, each followed by its
  // statement when it finds nothing; returns how many statements ran.
  int bootstrap() {
    int statements = 0;
    for (int i = 0; i < schema::kStepCount; ++i) {
      const auto step = static_cast<schema::Step>(i);
      if (m_connection.query(schema::probeOf(step)).isEmpty()) {
        m_connection.execute(schema::statementOf(step));
        ++statements;
      }
    }
    return statements;
  }
};

TEST_F(CatalogTest, BootstrapCreatesOnceThenOnlyProbes) {
  // The ten tables, the two columns m_sysauto is created without, and the invoice log's
  // index; the other column additions find their columns in the tables just made.
  EXPECT_EQ(bootstrap(), 13);
  EXPECT_EQ(bootstrap(), 0);
  const TableInfo info = m_connection.tableInfo(QStringLiteral("s_dtlog"));
  ASSERT_EQ(info.columns.size(), 9u);
  EXPECT_TRUE(info.columns[0].identity);
  EXPECT_TRUE(info.columns[0].primaryKey);
  EXPECT_FALSE(info.columns[3].primaryKey);  // itmdsc
  EXPECT_TRUE(info.columns[4].primaryKey);   // trndt
  const TableInfo schedule = m_connection.tableInfo(QStringLiteral("M_SYSAUTO2"));
  EXPECT_FALSE(schedule.hasPrimaryKey());
  EXPECT_EQ(schedule.name, QStringLiteral("m_sysauto2"));
}

TEST_F(CatalogTest, SyscolumnsGivesDeclaredLengthAndAlterColumnWidensIt) {
  bootstrap();
  m_connection.execute(
      QStringLiteral("insert into m_sysauto2 (macid,prgnm,seq) values ('M1','INVC0401',1)"));
  const QString probe = schema::probeOf(schema::Step::MacidWidth);
  Rowset before = m_connection.query(probe);
  ASSERT_EQ(before.rowCount(), 1);
  EXPECT_EQ(before.value(QStringLiteral("prec")).toInt(), 6);
  m_connection.execute(QStringLiteral("ALTER TABLE m_sysauto2 ALTER COLUMN macid varchar(4)"));
  EXPECT_EQ(m_connection.query(probe).value(QStringLiteral("prec")).toInt(), 4);
  m_connection.execute(schema::statementOf(schema::Step::MacidWidth));
  EXPECT_EQ(m_connection.query(probe).value(QStringLiteral("prec")).toInt(), 6);
  // The row survived both rebuilds, and the rules follow the new width.
  EXPECT_EQ(scalar(QStringLiteral("select macid from m_sysauto2")), QVariant(QStringLiteral("M1")));
  m_connection.execute(QStringLiteral("update m_sysauto2 set macid='ABCDEF'"));
  EXPECT_EQ(errorOf(QStringLiteral("update m_sysauto2 set macid='ABCDEFG'")).nativeCode(), 8152);
}

TEST_F(CatalogTest, AnswersForATableMadeByAnotherProgram) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(
                QDir(m_dir.path()).filePath(QStringLiteral("store.db")).toUtf8().constData(), &db),
            SQLITE_OK);
  ASSERT_EQ(
      sqlite3_exec(
          db, "CREATE TABLE p_items (merno varchar(20), mernm nvarchar(40), saltax varchar(1))",
          nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(db);
  EXPECT_FALSE(m_connection
                   .query(QStringLiteral(
                       " select   id  from   sysobjects   where   id   =   object_id('p_items')"))
                   .isEmpty());
  Rowset columns = m_connection.query(QStringLiteral(
      "select name, prec from syscolumns where id = object_id('P_ITEMS') order by colid"));
  ASSERT_EQ(columns.rowCount(), 3);
  columns.moveTo(1);
  EXPECT_EQ(columns.text(QStringLiteral("name")), QStringLiteral("mernm"));
  EXPECT_EQ(columns.value(QStringLiteral("prec")).toInt(), 40);
  EXPECT_TRUE(
      m_connection
          .query(QStringLiteral("select id from sysobjects where id = object_id('p_nothing')"))
          .isEmpty());
}

TEST_F(CatalogTest, TableInfoOfAMissingTableIsInvalidObjectName) {
  try {
    m_connection.tableInfo(QStringLiteral("nowhere"));
    FAIL() << "no error";
  } catch (const DbError& error) {
    EXPECT_EQ(error.message(), QStringLiteral("Invalid object name 'nowhere'."));
    EXPECT_EQ(error.nativeCode(), 208);
  }
  const DbError error = errorOf(QStringLiteral("select * from nowhere where a = 'x'"));
  EXPECT_EQ(error.message(), QStringLiteral("Invalid object name 'nowhere'."));
  EXPECT_EQ(error.nativeCode(), 208);
}

}  // namespace
}  // namespace dt::db::test
