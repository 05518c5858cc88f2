#include "EngineFixture.h"

#include <sqlite3.h>

#include <QDir>

namespace dt::db::test {
namespace {

// The schema bootstrap's probe and statement pairs, sent as the program sends them.
struct BootstrapStep {
  const char* probe;
  const char* statement;
};

const BootstrapStep kBootstrap[] = {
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
    {" select   *   from   sysobjects   where   id   =   object_id('s_dtLive')",
     " CREATE TABLE s_dtLive  ( [serial] [int] IDENTITY(1,1) , stno varchar(10) ,  chkdt "
     "Datetime, prgnm varchar(10), usrid varchar(16), entdt Datetime,    CONSTRAINT PK_s_dtLive "
     "PRIMARY KEY (serial,stno,chkdt))"},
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
    {" select  id   from   sysobjects   where   id   =   object_id('m_sysauto2')",
     " CREATE TABLE m_sysauto2(  macid varchar(6) NOT NULL,stno varchar(10) NULL,prgnm char(30) "
     "NOT NULL,seq int NOT NULL,btime nvarchar(10) NULL ,etime nvarchar(10) NULL,intal int "
     "NULL,act nvarchar(10) NULL,INOUT nvarchar(3) NULL, w1 bit NULL,w2 bit NULL,w3 bit NULL,w4 "
     "bit NULL,w5 bit NULL,w6 bit NULL,w0 bit NULL, remark nvarchar(20) NULL,sysno int "
     "NULL,sysdt datetime NULL ,idx_tp int NULL,idx_da int NULL,custno varchar(20) NULL,usrid "
     "char(10) NULL,entdt datetime NULL ) "},
};

class CatalogTest : public EngineFixture {
 protected:
  // Runs every step; returns how many statements ran.
  int bootstrap() {
    int statements = 0;
    for (const BootstrapStep& step : kBootstrap) {
      if (m_connection.query(QString::fromUtf8(step.probe)).isEmpty()) {
        m_connection.execute(QString::fromUtf8(step.statement));
        ++statements;
      }
    }
    return statements;
  }
};

TEST_F(CatalogTest, BootstrapCreatesOnceThenOnlyProbes) {
  // m_sysauto lacks idx_tp: everything but the column additions of tables created with them.
  EXPECT_EQ(bootstrap(), 9);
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
  const QString probe = QStringLiteral(
      " select name,prec from syscolumns where id=( select id from sysobjects where "
      "name='m_sysauto2') and name='macid'");
  Rowset before = m_connection.query(probe);
  ASSERT_EQ(before.rowCount(), 1);
  EXPECT_EQ(before.value(QStringLiteral("prec")).toInt(), 6);
  m_connection.execute(QStringLiteral("ALTER TABLE m_sysauto2 ALTER COLUMN macid varchar(4)"));
  EXPECT_EQ(m_connection.query(probe).value(QStringLiteral("prec")).toInt(), 4);
  m_connection.execute(QStringLiteral(" ALTER TABLE m_sysauto2 ALTER COLUMN macid nvarchar(6)"));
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
