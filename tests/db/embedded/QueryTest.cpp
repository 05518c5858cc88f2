/*
 * Exercises the query, update, insert and Dataset paths of the embedded engine over a small set of
 * point-of-sale tables, asserting the SQL Server behaviour each statement relies on. SetUp creates
 * seven tables in one batch and fills them in a second. Each test starts from that data in a fresh
 * file, so no test sees another's changes. A Rowset is read by column name from its current row,
 * starting at the first, and next() moves to the following one. execute() returns the number of
 * rows it changed.
 */
#include "EngineFixture.h"

#include "db/Dataset.h"

namespace dt::db::test {
namespace {

// A small point-of-sale set: invoices, slip headers and lines, items, stores, allowances.
class QueryTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    m_connection.executeBatch(QStringLiteral(
        "CREATE TABLE P_INVDTL (stno varchar(10) NOT NULL, salno varchar(20) NOT NULL, invno "
        "varchar(10) NOT NULL, invstno varchar(10), saldt datetime, invdt datetime, RADM "
        "varchar(4), ikey varchar(20), blDon bit, blPrt varchar(1), void bit, crtXml datetime, "
        "crtXml2 datetime, ReupDT datetime, amt decimal(12,2), CONSTRAINT PK_P_INVDTL PRIMARY KEY "
        "(stno, salno, invno)) "
        "CREATE TABLE p_salsth (stno varchar(10), salno varchar(20), invno varchar(10), bizno "
        "varchar(10), custno varchar(10), saltm varchar(8), confm2 bit) "
        "CREATE TABLE p_salstd (stno varchar(10), salno varchar(20), seq int, merno varchar(20), "
        "qty int, price decimal(12,4), total decimal(12,4), heatax int, saltax decimal(12,4)) "
        "CREATE TABLE p_items (merno varchar(20), mernm nvarchar(40), saltax varchar(1)) "
        "CREATE TABLE p_store (stno varchar(10), stnm nvarchar(20), bizno varchar(10), addres "
        "nvarchar(40), tel varchar(20), fax varchar(20), CMCON varchar(10)) "
        "CREATE TABLE m_retsh (retno varchar(20), invno varchar(10), salno varchar(20), acamt "
        "decimal(12,2), saltax decimal(12,2), total decimal(12,2), toamt decimal(12,2)) "
        "CREATE TABLE m_retsd (retno varchar(20), salno varchar(20), acamt decimal(12,2), saltax "
        "decimal(12,2), total decimal(12,2))"));
    // S0003 has a null RADM, so RADM-filtered selects skip it. Only S0001 has a slip header, store
    // link, return rows and lines, and item M2 has no p_items row.
    m_connection.executeBatch(QStringLiteral(
        "insert into P_INVDTL (stno, salno, invno, invstno, saldt, RADM, blPrt, amt) values "
        "('001', 'S0001', 'AB00000001', '001', '2017/02/01', 'A', null, 105) "
        "insert into P_INVDTL (stno, salno, invno, invstno, saldt, RADM, ikey, blDon, amt) values "
        "('001', 'S0002', 'AB00000002', '001', '2017-02-02 09:15:00', 'A', 'K', 1, 10.5) "
        "insert into P_INVDTL (stno, salno, invno, invstno, RADM) values ('001', 'S0003', "
        "'AB00000003', '001', null) "
        "insert into p_salsth values ('001', 'S0001', 'AB00000001', '12345678', 'C1', '10:00', 1) "
        "insert into p_salstd values ('001', 'S0001', 1, 'M1', 2, 50.123456, 100.25, 0, 5) "
        "insert into p_salstd values ('001', 'S0001', 2, 'M2', 1, 5, 5, 0, 0.25) "
        "insert into p_items values ('M1', N'茶葉蛋', null) "
        "insert into p_store values ('001', N'台北店', '87654321', N'台北市', '02-1', '02-2', 'X') "
        "insert into m_retsh values ('R1', 'AB00000001', 'S0001', 0, 0, 0, 0) "
        "insert into m_retsd values ('R1', 'S0001', 90, 4.5, 94.5)"));
  }
};

TEST_F(QueryTest, InvoiceSelectionWithDerivedTablesAndAliases) {
  Rowset rows = m_connection.query(QStringLiteral(
      "SELECT a.stno,a.salno,a.invno,a.saldt,a.invdt,b.bizno,a.radm,a.amt   ,c.bizno as "
      "seller,c.stnm,b.custno   ,blDon=isnull(a.blDon,0),blPrt=isnull(a.blPrt,'N'), a.void "
      ",Ikey=isnull(a.ikey,'') FROM P_INVDTL a left join (select stno,salno,saltm,bizno,custno "
      "from p_salsth) b on a.stno=b.stno and a.salno=b.salno   left join (select "
      "stno,stnm,bizno,addres,tel,fax,CMCON from p_store)c on a.invstno=c.stno  WHERE a.RADM IS "
      "NOT NULL and a.crtXml is null order by a.salno"));
  // S0003 drops out on RADM IS NOT NULL, leaving S0001 then S0002 in salno order.
  ASSERT_EQ(rows.rowCount(), 2);
  EXPECT_EQ(rows.value(QStringLiteral("saldt")),
            QVariant(QDateTime(QDate(2017, 2, 1), QTime(0, 0))));
  // seller is c.bizno from p_store; the plain name bizno stays b.bizno from p_salsth.
  EXPECT_EQ(rows.value(QStringLiteral("seller")), QVariant(QStringLiteral("87654321")));
  EXPECT_EQ(rows.value(QStringLiteral("stnm")), QVariant(QStringLiteral("台北店")));
  EXPECT_EQ(rows.value(QStringLiteral("blPrt")), QVariant(QStringLiteral("N")));
  EXPECT_EQ(rows.value(QStringLiteral("blDon")).toInt(), 0);
  EXPECT_EQ(rows.value(QStringLiteral("Ikey")), QVariant(QString()));
  // The decimal(12,2) amount 105 reads back as the double 105.0.
  EXPECT_EQ(rows.value(QStringLiteral("amt")), QVariant(105.0));
  EXPECT_TRUE(rows.isNull(QStringLiteral("invdt")));
  rows.next();
  EXPECT_EQ(rows.value(QStringLiteral("saldt")),
            QVariant(QDateTime(QDate(2017, 2, 2), QTime(9, 15))));
  EXPECT_EQ(rows.value(QStringLiteral("blDon")).toBool(), true);
  // S0002 has no p_salsth row, so the left join leaves bizno null.
  EXPECT_TRUE(rows.isNull(QStringLiteral("bizno")));
  // void was never written, so it reads back as a null QVariant.
  EXPECT_EQ(rows.value(QStringLiteral("void")), QVariant());
}

TEST_F(QueryTest, DetailSelectRoundsAndDefaultsTaxType) {
  // The lowercase 's0001' still matches 'S0001' because text compares case-insensitively.
  Rowset rows = m_connection.query(QStringLiteral(
      "select a.seq,a.merno,b.mernm,a.qty,price=round(a.price,4),total=round(a.total,4),"
      "a.heatax,a.saltax,b.saltaxtp from p_salstd a left join (select "
      "merno,mernm,saltaxtp=ISNULL(saltax,'1') from p_items)b on a.merno=b.merno  where "
      "a.stno='001' and a.salno='s0001' order by a.seq"));
  ASSERT_EQ(rows.rowCount(), 2);
  // 50.123456 rounded to four places gives 50.1235.
  EXPECT_EQ(rows.value(QStringLiteral("price")).toDouble(), 50.1235);
  EXPECT_EQ(rows.value(QStringLiteral("qty")), QVariant(qlonglong(2)));
  EXPECT_EQ(rows.value(QStringLiteral("saltaxtp")), QVariant(QStringLiteral("1")));
  rows.next();
  // M2 has no p_items row; ISNULL sits inside the derived table, so the left join still yields
  // null here.
  EXPECT_TRUE(rows.isNull(QStringLiteral("saltaxtp")));
}

TEST_F(QueryTest, MarkUpdateIsCaseAndTrailingBlankInsensitive) {
  // 's0001 ' and 'ab00000001' match the stored 'S0001' and 'AB00000001' despite the case and the
  // trailing blank.
  const long long changed = m_connection.execute(QStringLiteral(
      "update p_invdtl set crtXml=getdate() where stno='001'  and salno='s0001 '  and "
      "invno='ab00000001'  and crtXml is null "));
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(scalar(QStringLiteral("select crtXml from P_INVDTL where salno = 'S0001'")),
            QVariant(m_now));
  // The same update now finds crtXml set by the first run, so it changes nothing.
  EXPECT_EQ(m_connection.execute(QStringLiteral(
                "update p_invdtl set crtXml=getdate() where stno='001'  and salno='S0001'  and "
                "invno='AB00000001'  and crtXml is null ")),
            0);
}

TEST_F(QueryTest, UpdateFromLeftJoinAndDeleteWithoutFrom) {
  // R1 joins m_retsd on salno S0001, copying acamt 90, saltax 4.5 and total 94.5; toamt also takes
  // b.total.
  m_connection.execute(QStringLiteral(
      "update a set a.acamt = b.acamt ,a.saltax = b.saltax ,a.total = b.total ,a.toamt = b.total "
      "      from  m_retsh a left join m_retsd b on a.salno = b.salno where a.invno='AB00000001'"));
  Rowset rows = m_connection.query(QStringLiteral("select * from m_retsh"));
  EXPECT_EQ(rows.value(QStringLiteral("acamt")), QVariant(90.0));
  EXPECT_EQ(rows.value(QStringLiteral("toamt")), QVariant(94.5));
  // Numbers in quotes compare with number columns as numbers, as the transfer's key lookups
  // write them.
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from p_salstd where seq='2'")),
            QVariant(qlonglong(1)));
  // A delete without FROM removes the seq 2 line of S0001, so one line remains, as the last check
  // confirms.
  EXPECT_EQ(m_connection.execute(QStringLiteral("delete p_salstd where stno='001' and seq=2")), 1);
  // A date given as yyyyMMdd text is a date, not a number of days.
  m_connection.execute(
      QStringLiteral("update P_INVDTL set invdt = '20170205' where salno = 'S0001'"));
  // '20170205' is read as yyyyMMdd, giving 2017-02-05 at midnight.
  EXPECT_EQ(scalar(QStringLiteral("select invdt from P_INVDTL where salno = 'S0001'")),
            QVariant(QDateTime(QDate(2017, 2, 5), QTime(0, 0))));
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from p_salstd")), QVariant(qlonglong(1)));
}

TEST_F(QueryTest, InsertSelectWithTopConvertAndConcatenation) {
  // top 1 with salno descending picks S0003. SUBSTRING('S0003', 3, 10) is '003', so retno becomes
  // 'SB003', and salno takes today's date in style 111.
  m_connection.execute(QStringLiteral(
      "insert into m_retsh (retno, invno, salno, acamt) select top 1 "
      "'SB'+SUBSTRING(salno,3,10), invno, CONVERT(varchar(10), GETDATE(),111), 1 from "
      "P_INVDTL order by salno desc"));
  Rowset rows = m_connection.query(QStringLiteral("select * from m_retsh where retno like 'SB%'"));
  ASSERT_EQ(rows.rowCount(), 1);
  EXPECT_EQ(rows.text(QStringLiteral("retno")), QStringLiteral("SB003"));
  EXPECT_EQ(rows.text(QStringLiteral("salno")), QStringLiteral("2017/02/03"));
  Rowset top =
      m_connection.query(QStringLiteral("select top 2 * from p_salstd order by seq desc "));
  EXPECT_EQ(top.rowCount(), 2);
  // Descending seq puts seq 2 first among the two lines.
  EXPECT_EQ(top.value(QStringLiteral("seq")), QVariant(qlonglong(2)));
}

TEST_F(QueryTest, IdentityNumbersNeverComeBack) {
  m_connection.execute(QStringLiteral(
      "CREATE TABLE s_dtLive  ( [serial] [int] IDENTITY(1,1) , stno varchar(10) ,  chkdt "
      "Datetime, prgnm varchar(10), usrid varchar(16), entdt Datetime,    CONSTRAINT PK_s_dtLive "
      "PRIMARY KEY (serial,stno,chkdt))"));
  // Each run gets the next IDENTITY serial; the clock is moved between runs, so each row's
  // getdate() values differ.
  const QString live = QStringLiteral(
      "insert into s_dtLive (stno,chkdt,prgnm,usrid,entdt)  values "
      "('001',getdate(),'INVC0401','app',getdate())");
  m_connection.execute(live);
  m_now = m_now.addSecs(1);
  m_connection.execute(live);
  m_connection.execute(QStringLiteral("delete from s_dtLive"));
  m_now = m_now.addSecs(1);
  m_connection.execute(live);
  // Serials 1 and 2 were deleted, yet the next insert takes 3: identity values are not reused.
  EXPECT_EQ(scalar(QStringLiteral("select serial from s_dtLive")), QVariant(qlonglong(3)));
  // The same after reopening the file.
  m_connection.open();
  m_now = m_now.addSecs(1);
  m_connection.execute(live);
  EXPECT_EQ(scalar(QStringLiteral("select max(serial) from s_dtLive")), QVariant(qlonglong(4)));
  // An explicit value for an identity column is refused with 544, and updating it with 8102.
  EXPECT_EQ(errorOf(QStringLiteral("insert into s_dtLive (serial, stno, chkdt) values (9, '1', "
                                   "getdate())"))
                .nativeCode(),
            544);
  EXPECT_EQ(errorOf(QStringLiteral("update s_dtLive set serial = 9")).nativeCode(), 8102);
  // A task code longer than prgnm fails as the liveness insert of a long code does.
  EXPECT_EQ(errorOf(QStringLiteral("insert into s_dtLive (stno,chkdt,prgnm,usrid,entdt)  values "
                                   "('001',getdate(),'INVC0401XYZ','app',getdate())"))
                .nativeCode(),
            8152);
}

TEST_F(QueryTest, DatasetPostsThroughTheEngineWithCharPadding) {
  m_connection.execute(QStringLiteral(
      " CREATE TABLE m_sysauto2(  macid varchar(6) NOT NULL,stno varchar(10) NULL,prgnm char(30) "
      "NOT NULL,seq int NOT NULL,act nvarchar(10) NULL, w1 bit NULL,w0 bit NULL,entdt datetime "
      "NULL ) "));
  // where 1=0 yields the columns with no rows, and the table name tells the Dataset where to post.
  Dataset schedule = m_connection.openDataset(QStringLiteral("m_sysauto2"),
                                              QStringLiteral("select * from m_sysauto2 where 1=0"));
  schedule.append();
  schedule.setValue(QStringLiteral("macid"), QStringLiteral("M1"));
  schedule.setValue(QStringLiteral("prgnm"), QStringLiteral("INVC0401"));
  schedule.setValue(QStringLiteral("seq"), 1);
  schedule.setValue(QStringLiteral("w1"), true);
  schedule.setValue(QStringLiteral("entdt"), m_now);
  // The appended row is inserted. prgnm is char(30), so it is stored padded with blanks.
  schedule.post();
  // 'INVC0401' matches the padded value because trailing blanks are ignored, and 'm1' matches 'M1'
  // because case is ignored.
  Dataset again = m_connection.openDataset(
      QStringLiteral("m_sysauto2"),
      QStringLiteral("select * from m_sysauto2 where prgnm='INVC0401' and macid='m1'"));
  ASSERT_EQ(again.rowCount(), 1);
  EXPECT_EQ(again.value(QStringLiteral("prgnm")),
            QVariant(QStringLiteral("INVC0401").leftJustified(30)));
  EXPECT_EQ(again.value(QStringLiteral("w1")), QVariant(true));
  // w0 was never set, so it stays null.
  EXPECT_TRUE(again.isNull(QStringLiteral("w0")));
  EXPECT_EQ(again.value(QStringLiteral("entdt")), QVariant(m_now));
  // Without a key the row is found again by all its read values, the padded text included.
  again.setValue(QStringLiteral("act"), QStringLiteral("*"));
  again.post();
  // remove deletes the row that post just updated, leaving the table empty.
  again.remove();
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from m_sysauto2")), QVariant(qlonglong(0)));
}

}  // namespace
}  // namespace dt::db::test
