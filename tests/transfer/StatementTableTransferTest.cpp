#include "support/StatementTable.h"

// The statements of the upload's status row, the sales slip transfer, the re-send dialog
// and the schedule editor, run as the program sends them, on the point-of-sale fixture.
namespace dt::transfer {
namespace {

using dt::test::StatementTable;
using fixtures::fixtureTime;

TEST_F(StatementTable, UploadStatusRowIsCreatedThroughItsQuery) {
  const QString status = QStringLiteral("select * from s_dtlog where stno='") +
                         QStringLiteral("001") + QStringLiteral("'") +
                         QStringLiteral(" and item=") + QStringLiteral("'") +
                         QStringLiteral("INVUPLOAD") + QStringLiteral("'");
  db::Dataset row = m_db.openDataset(QStringLiteral("s_dtlog"), status);
  EXPECT_EQ(row.rowCount(), 0);
  EXPECT_TRUE(row.hasColumn(QStringLiteral("enddt")));
  row.append();
  row.setValue(QStringLiteral("stno"), QStringLiteral("001"));
  row.setValue(QStringLiteral("item"), QStringLiteral("INVUPLOAD"));
  row.setValue(QStringLiteral("itmdsc"), QStringLiteral("電子發票上傳"));
  row.setValue(QStringLiteral("trndt"), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
  row.setValue(QStringLiteral("usrid"), QStringLiteral("app"));
  row.setValue(QStringLiteral("entdt"), serverNow());
  ASSERT_NO_THROW(row.post());
  db::Rowset again = query(status);
  ASSERT_EQ(again.rowCount(), 1);
  EXPECT_EQ(again.value(QStringLiteral("serial")).toInt(), 1);
  EXPECT_EQ(again.value(QStringLiteral("trndt")).toDateTime(),
            QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
}

// Slip SA0001 with two lines, a second-table line, two invoice rows, one payment, and a
// transfer request for it.
void addSlipAndRequest(fixtures::PosFixture& fx, db::Connection& db) {
  fx.addIssuedInvoice();
  fx.addSaleLine({.seq = 2, .merno = QStringLiteral("B001")});
  fx.addSaleLine2({.seq = 1, .merno = QStringLiteral("A001")});
  fx.addInvoice({.serial = 2, .invno = QStringLiteral("AB12345679")});
  db.execute(
      QStringLiteral("insert into s_dtlog (stno,item,itmdsc,trndt,usrid,entdt) values "
                     "('001','R01','SA0001',getdate(),'app',getdate())"));
}

TEST_F(StatementTable, SlipTransferSourcesAndTargets) {
  addSlipAndRequest(m_fx, m_db);
  db::Rowset request =
      query(QStringLiteral("select * from s_dtlog where stno='001' and item='R01'"));
  ASSERT_EQ(request.rowCount(), 1);
  EXPECT_EQ(request.text(QStringLiteral("itmdsc")), QStringLiteral("SA0001"));
  EXPECT_EQ(query(QStringLiteral(" select   id  from   sysobjects   where   id   =   "
                                 "object_id('p_salstd2')"))
                .rowCount(),
            1);
  EXPECT_EQ(query(QStringLiteral("select * from p_salsth where  confm2=1 and  stno='001' and "
                                 "salno='SA0001'"))
                .rowCount(),
            1);
  EXPECT_EQ(query(QStringLiteral("select * from p_salsth where stno='001' and macid='01' and "
                                 "salno='SA0001'"))
                .rowCount(),
            1);
  for (const QString& table : {QStringLiteral("p_salstd"), QStringLiteral("p_salstd2")}) {
    db::Rowset lines = query(
        QStringLiteral("select * from %1  left join  p_salsth on  %1.stno=p_salsth.stno and  "
                       "%1.salno=p_salsth.salno  where p_salsth.confm2=1 and  %1.stno='001' and "
                       "%1.salno='SA0001'")
            .arg(table));
    EXPECT_EQ(lines.rowCount(), table == QLatin1String("p_salstd") ? 2 : 1) << table.toStdString();
    // Both tables' columns, the line table's first: stno is found as the line's.
    EXPECT_EQ(lines.columnNames().count(QStringLiteral("stno")), 2);
    EXPECT_EQ(lines.columnIndex(QStringLiteral("stno")), 0);
    EXPECT_TRUE(lines.hasColumn(QStringLiteral("saltm")));
    EXPECT_EQ(query(QStringLiteral("select * from %1 where stno='001' and macid='01' and "
                                   "salno='SA0001' and seq='1'")
                        .arg(table))
                  .rowCount(),
              1);
  }
  EXPECT_EQ(query(QStringLiteral("select * from p_invdtl where stno='001' and salno='SA0001'"))
                .rowCount(),
            2);
  EXPECT_EQ(query(QStringLiteral("select * from p_invdtl where stno='001' and salno='SA0001' and "
                                 "serial='2'"))
                .rowCount(),
            1);
  EXPECT_EQ(query(QStringLiteral("select * from p_paydtl where stno='001' and salno='SA0001'"))
                .rowCount(),
            1);
  EXPECT_EQ(query(QStringLiteral("select * from p_paydtl where stno='001' and salno='SA0001' and "
                                 "seq='1'"))
                .rowCount(),
            1);
  EXPECT_EQ(exec(QStringLiteral("delete s_dtlog where stno='001' and item='R01'")), 1);
  EXPECT_EQ(
      query(QStringLiteral("select * from s_dtlog where stno='001' and item='R01'")).rowCount(), 0);
}

class StatementTableWithoutSalstd2 : public StatementTable {
 protected:
  bool withSalstd2() const override { return false; }
};

TEST_F(StatementTableWithoutSalstd2, ProbeFindsNoSecondLineTableAndItsQueryFails) {
  EXPECT_EQ(query(QStringLiteral(" select   id  from   sysobjects   where   id   =   "
                                 "object_id('p_salstd2')"))
                .rowCount(),
            0);
  EXPECT_FALSE(errorOf(QStringLiteral("select * from p_salstd2 where stno='001' and macid='01' "
                                      "and salno='SA0001' and seq='1'"))
                   .isEmpty());
}

TEST_F(StatementTable, ResendFindsAConfirmedSlipIgnoringTrailingBlanks) {
  m_fx.addSale();
  m_fx.addSale({.salno = QStringLiteral("SA0002"), .confm2 = false});
  const QString find =
      QStringLiteral("select * from p_salsth where stno='001' and salno='%1' and confm2=1");
  EXPECT_EQ(query(find.arg(QStringLiteral("SA0001 "))).rowCount(), 1);
  EXPECT_EQ(query(find.arg(QStringLiteral("sa0001"))).rowCount(), 1);
  EXPECT_EQ(query(find.arg(QStringLiteral("SA"))).rowCount(), 0);
  EXPECT_EQ(query(find.arg(QStringLiteral("SA0002"))).rowCount(), 0);
}

TEST_F(StatementTable, ScheduleEditorFindsPaddedCodesAndNextSequence) {
  addSchedule(QStringLiteral("INVC0401"), 1, QStringLiteral("*"));
  addSchedule(QStringLiteral("INVC0401"), 3, QStringLiteral("2"));
  addSchedule(QStringLiteral("INVUPLOAD"), 7, QStringLiteral("*"));
  addSchedule(QStringLiteral("INVC0401"), 9, QStringLiteral("*"), QStringLiteral("02"));
  EXPECT_EQ(query(QStringLiteral("select * from m_sysauto2 where prgnm='INVC0401' and stno='001' "
                                 "and macid='01'"))
                .rowCount(),
            2);
  db::Rowset bySeq = query(QStringLiteral(
      "select * from m_sysauto2 where stno='001'  and prgnm='INVC0401' order by seq desc"));
  ASSERT_EQ(bySeq.rowCount(), 3);
  EXPECT_EQ(bySeq.value(QStringLiteral("seq")).toInt(), 9);
}

TEST_F(StatementTable, ScheduleRowWithoutRequiredColumnsIsRefused) {
  EXPECT_THROW(m_fx.insert(QStringLiteral("m_sysauto2"),
                           {{"macid", QStringLiteral("01")}, {"stno", QStringLiteral("001")}}),
               db::DbError);
}

}  // namespace
}  // namespace dt::transfer
