#include "EngineFixture.h"

namespace dt::db::test {
namespace {

// The schedule and log tables with the statements that read them.
class ScheduleTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    m_connection.execute(QStringLiteral(
        " CREATE TABLE m_sysauto2(  macid varchar(6) NOT NULL,stno varchar(10) NULL,prgnm "
        "char(30) NOT NULL,seq int NOT NULL,btime nvarchar(10) NULL ,etime nvarchar(10) NULL,act "
        "nvarchar(10) NULL, w1 bit NULL,w0 bit NULL ) "));
    const char* const acts[] = {"*", "3", "13", "", "0", "12"};
    int seq = 0;
    for (const char* act : acts) {
      m_connection.execute(QStringLiteral("insert into m_sysauto2 (macid, stno, prgnm, seq, act, "
                                          "w1) values ('MAC1', '001', 'INVC0401', %1, '%2', 1)")
                               .arg(++seq)
                               .arg(QLatin1String(act)));
    }
    m_connection.execute(
        QStringLiteral("insert into m_sysauto2 (macid, stno, prgnm, seq, act) values ('MAC2', "
                       "'001', 'X', 1, '*')"));
  }
};

TEST_F(ScheduleTest, TickSelectionReadsStarAndOneToTwelve) {
  Rowset rows = m_connection.query(QStringLiteral(
      "select * from m_sysauto2 where  ((ISNUMERIC(act)=0 and act='*') or ( ISNUMERIC(act)=1 and "
      "cast(act as int)>=1 and cast(act as int)<=12) )  and macid='mac1' and stno='001'"));
  QStringList acts;
  for (rows.first(); !rows.eof(); rows.next()) acts << rows.text(QStringLiteral("act"));
  acts.sort();
  EXPECT_EQ(acts, (QStringList{QStringLiteral("*"), QStringLiteral("12"), QStringLiteral("3")}));
  rows.first();
  EXPECT_EQ(rows.text(QStringLiteral("prgnm")).size(), 30);
  EXPECT_EQ(rows.text(QStringLiteral("prgnm")).trimmed(), QStringLiteral("INVC0401"));
  EXPECT_EQ(rows.value(QStringLiteral("w1")), QVariant(true));
}

TEST_F(ScheduleTest, EditorQueriesOrderAndCompareWithoutCase) {
  m_connection.execute(QStringLiteral(
      "insert into m_sysauto2 (macid, stno, prgnm, seq) values ('mac1', '001', 'invc0401', 9)"));
  Rowset rows = m_connection.query(QStringLiteral(
      "select * from m_sysauto2 where stno='001'  and prgnm='INVC0401' order by seq desc"));
  ASSERT_EQ(rows.rowCount(), 7);
  EXPECT_EQ(rows.value(QStringLiteral("seq")), QVariant(qlonglong(9)));
  Rowset ordered =
      m_connection.query(QStringLiteral("select distinct macid from m_sysauto2 order by macid"));
  ASSERT_EQ(ordered.rowCount(), 2);  // MAC1 and mac1 are one value
  EXPECT_EQ(ordered.text(QStringLiteral("macid")).toUpper(), QStringLiteral("MAC1"));
}

TEST_F(ScheduleTest, LogViewerQueries) {
  m_connection.executeBatch(QStringLiteral(
      "CREATE TABLE s_dtlog (serial int IDENTITY(1,1), stno varchar(10), item nvarchar(20), "
      "itmdsc nvarchar(30), trndt Datetime, CONSTRAINT PK_s_dtlog PRIMARY KEY "
      "(serial,stno,item,trndt)) "
      "insert into s_dtlog (stno, item, trndt) values ('001', 'INVC0401', getdate()) "
      "insert into s_dtlog (stno, item, trndt) values ('001', 'R01', getdate()) "
      "insert into s_dtlog (stno, item, trndt) values ('001', 'EINVUP  ', getdate()) "
      "CREATE TABLE s_invuplog (stno nvarchar(10) NOT NULL, serial int NOT NULL, invno "
      "nvarchar(12) NOT NULL, entdt datetime NULL CONSTRAINT PK_s_invuplog PRIMARY KEY CLUSTERED "
      "(stno ASC,serial ASC,invno ASC)) "
      "insert into s_invuplog values ('001', 1, 'B', '2017-01-03 00:00:00') "
      "insert into s_invuplog values ('001', 2, 'A', '2017-02-01 12:00:00') "
      "insert into s_invuplog values ('001', 1, 'A', '2017-01-02 23:59:59.997')"));
  Rowset log = m_connection.query(
      QStringLiteral("select * from s_dtlog  where  len(item) >= 7 order by item"));
  ASSERT_EQ(log.rowCount(), 1);  // 'EINVUP  ' is six long without its trailing blanks
  EXPECT_EQ(log.text(QStringLiteral("item")), QStringLiteral("INVC0401"));
  Rowset history =
      m_connection.query(QStringLiteral("select top 2 * from s_dtlog order by serial desc "));
  ASSERT_EQ(history.rowCount(), 2);
  EXPECT_EQ(history.value(QStringLiteral("serial")), QVariant(qlonglong(3)));
  Rowset invoices = m_connection.query(QStringLiteral(
      "select * from s_invuplog where entdt>=DATEADD(M,-1,CONVERT(VARCHAR(10),GETDATE(),111)) "
      "order by invno,serial "));
  ASSERT_EQ(invoices.rowCount(), 2);
  EXPECT_EQ(invoices.text(QStringLiteral("invno")), QStringLiteral("A"));
  EXPECT_EQ(invoices.value(QStringLiteral("serial")), QVariant(qlonglong(2)));
  invoices.next();
  EXPECT_EQ(invoices.text(QStringLiteral("invno")), QStringLiteral("B"));
}

}  // namespace
}  // namespace dt::db::test
