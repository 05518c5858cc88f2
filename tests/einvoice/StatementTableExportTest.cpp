#include "einvoice/ExportStatements.h"
#include "einvoice/TestRecordStatements.h"
#include "support/StatementTable.h"

// The selections and marks of the five e-invoice exports and the test records that feed
// them, the texts the program sends, on the point-of-sale fixture.
namespace dt::einvoice {
namespace {

using dt::test::StatementTable;
using fixtures::fixtureTime;

TEST_F(StatementTable, C0401SelectsIssuedInvoicesNotYetWritten) {
  m_fx.addIssuedInvoice();
  m_fx.addSale({.salno = QStringLiteral("SA0002"),
                .bizno = QStringLiteral("87654322"),
                .invno = QStringLiteral("AB12345679")});
  m_fx.addInvoice({.salno = QStringLiteral("SA0002"),
                   .invno = QStringLiteral("AB12345679"),
                   .ikey = QVariant(),
                   .blPrt = QVariant()});
  m_fx.addInvoice({.salno = QStringLiteral("SA0003"),
                   .invno = QStringLiteral("AB12345680"),
                   .crtXml = fixtureTime()});
  m_fx.addInvoice({.salno = QStringLiteral("SA0004"),
                   .invno = QStringLiteral("AB12345681"),
                   .RADM = QVariant()});
  db::Rowset rows = query(exportSelection(MessageType::C0401) + QStringLiteral("order by a.invno"));
  const QStringList columns = {"stno",   "salno", "invno",   "saldt",   "invdt",  "bizno", "radm",
                               "itax",   "iamt",  "amt",     "freetax", "CaType", "CaID1", "CaID2",
                               "seller", "stnm",  "custno",  "addres",  "tel",    "fax",   "CMCON",
                               "blDon",  "blPrt", "DonCode", "void",    "Ikey"};
  EXPECT_EQ(lowered(rows.columnNames()), lowered(columns));
  ASSERT_EQ(rows.rowCount(), 2);
  EXPECT_EQ(rows.text(QStringLiteral("invno")), QStringLiteral("AB12345678"));
  EXPECT_TRUE(rows.isNull(QStringLiteral("bizno")));
  EXPECT_EQ(rows.text(QStringLiteral("seller")), QStringLiteral("12345675"));
  EXPECT_EQ(rows.text(QStringLiteral("stnm")), QStringLiteral("測試一店"));
  EXPECT_EQ(rows.value(QStringLiteral("blDon")).toInt(), 0);
  EXPECT_EQ(rows.text(QStringLiteral("blPrt")), QStringLiteral("Y"));
  EXPECT_EQ(rows.value(QStringLiteral("amt")).toDouble(), 100.0);
  EXPECT_EQ(rows.value(QStringLiteral("invdt")).toDateTime(), fixtureTime());
  EXPECT_FALSE(rows.text(QStringLiteral("Ikey")).isEmpty());
  rows.next();
  EXPECT_EQ(rows.text(QStringLiteral("bizno")), QStringLiteral("87654322"));
  EXPECT_EQ(rows.text(QStringLiteral("blPrt")), QStringLiteral("N"));
  EXPECT_FALSE(rows.isNull(QStringLiteral("Ikey")));
  EXPECT_EQ(rows.text(QStringLiteral("Ikey")), QString());
}

TEST_F(StatementTable, C0401LinesWithItemNamesAndTaxClasses) {
  m_fx.addBasics();
  m_fx.addItem(
      {.merno = QStringLiteral("C001"), .mernm = QStringLiteral("麵包"), .saltax = QVariant()});
  m_fx.addSaleLine({.seq = 1, .merno = QStringLiteral("A001"), .price = 20.123456});
  m_fx.addSaleLine({.seq = 2, .merno = QStringLiteral("B001"), .heatax = 1.5});
  m_fx.addSaleLine({.seq = 3, .merno = QStringLiteral("C001")});
  m_fx.addSaleLine({.seq = 4, .merno = QStringLiteral("Z999")});
  m_fx.addCancelledLine({.seq = 1, .merno = QStringLiteral("B001")});
  db::Rowset rows =
      query(invoiceLinesSelection(false, QStringLiteral("001"), QStringLiteral("SA0001")) +
            " order by a.seq");
  EXPECT_EQ(lowered(rows.columnNames()),
            lowered(QStringList{"seq", "merno", "mernm", "qty", "price", "total", "heatax",
                                "saltax", "saltaxtp"}));
  ASSERT_EQ(rows.rowCount(), 4);
  EXPECT_EQ(rows.text(QStringLiteral("mernm")), QStringLiteral("礦泉水"));
  EXPECT_EQ(rows.text(QStringLiteral("saltaxtp")), QStringLiteral("1"));
  EXPECT_NEAR(rows.value(QStringLiteral("price")).toDouble(), 20.1235, 1e-9);
  rows.next();
  EXPECT_EQ(rows.text(QStringLiteral("saltaxtp")), QStringLiteral("2"));
  EXPECT_EQ(rows.value(QStringLiteral("heatax")).toDouble(), 1.5);
  rows.next();
  EXPECT_EQ(rows.text(QStringLiteral("saltaxtp")), QStringLiteral("1"));
  rows.next();
  EXPECT_TRUE(rows.isNull(QStringLiteral("mernm")));
  EXPECT_TRUE(rows.isNull(QStringLiteral("saltaxtp")));
  EXPECT_EQ(query(invoiceLinesSelection(true, QStringLiteral("001"), QStringLiteral("SA0001")))
                .rowCount(),
            1);
}

TEST_F(StatementTable, C0401MarkChangesTheRowOnce) {
  m_fx.addIssuedInvoice();
  const QString mark = invoiceMark(MessageType::C0401, QStringLiteral("001"),
                                   QStringLiteral("SA0001"), QStringLiteral("AB12345678"));
  EXPECT_EQ(exec(mark), 1);
  EXPECT_EQ(exec(mark), 0);
  EXPECT_EQ(scalar(QStringLiteral("select crtXml from P_INVDTL")).toDateTime(), serverNow());
  EXPECT_EQ(query(exportSelection(MessageType::C0401)).rowCount(), 0);
}

TEST_F(StatementTable, C0501SelectsCancelledInvoicesAndMarksThem) {
  m_fx.addStore();
  m_fx.addInvoice({.void_ = true});
  m_fx.addCancellation({.bizno = QStringLiteral("87654322")});
  m_fx.addInvoice(
      {.salno = QStringLiteral("SA0002"), .invno = QStringLiteral("AB12345679"), .void_ = true});
  m_fx.addInvoice({.salno = QStringLiteral("SA0003"), .invno = QStringLiteral("AB12345680")});
  m_fx.addInvoice({.salno = QStringLiteral("SA0004"),
                   .invno = QStringLiteral("AB12345681"),
                   .void_ = true,
                   .crtXml2 = fixtureTime()});
  db::Rowset rows = query(exportSelection(MessageType::C0501) + QStringLiteral("order by a.invno"));
  EXPECT_EQ(lowered(rows.columnNames()),
            lowered(QStringList{"stno", "salno", "invno", "saldt", "invdt", "retdt", "bizno",
                                "seller", "radm", "Ikey"}));
  ASSERT_EQ(rows.rowCount(), 2);
  EXPECT_EQ(rows.value(QStringLiteral("retdt")).toDateTime(), fixtureTime(3, 11, 30, 0));
  EXPECT_EQ(rows.text(QStringLiteral("bizno")), QStringLiteral("87654322"));
  rows.next();
  EXPECT_TRUE(rows.isNull(QStringLiteral("retdt")));
  EXPECT_TRUE(rows.isNull(QStringLiteral("bizno")));
  const QString mark = invoiceMark(MessageType::C0501, QStringLiteral("001"),
                                   QStringLiteral("SA0001"), QStringLiteral("AB12345678"));
  EXPECT_EQ(exec(mark), 1);
  EXPECT_EQ(exec(mark), 0);
}

TEST_F(StatementTable, C0701PrefersTheSaleBuyerAndItsMarkReissues) {
  m_fx.addStore();
  m_fx.addSale({.bizno = QStringLiteral("87654322")});
  m_fx.addCancellation({.bizno = QStringLiteral("11111112")});
  m_fx.addInvoice({.void_ = true,
                   .crtXml = fixtureTime(),
                   .crtXml2 = fixtureTime(),
                   .ReupDT = fixtureTime(3, 12, 0, 0)});
  m_fx.addSale({.salno = QStringLiteral("SA0002")});
  m_fx.addCancellation({.salno = QStringLiteral("SA0002"), .bizno = QStringLiteral("22222224")});
  m_fx.addInvoice({.salno = QStringLiteral("SA0002"),
                   .invno = QStringLiteral("AB12345679"),
                   .ReupDT = fixtureTime(3, 12, 0, 0)});
  db::Rowset rows = query(exportSelection(MessageType::C0701) + QStringLiteral("order by a.invno"));
  EXPECT_EQ(lowered(rows.columnNames()),
            lowered(QStringList{"stno", "salno", "invno", "saldt", "bizno", "seller", "getdt",
                                "radm", "Ikey"}));
  ASSERT_EQ(rows.rowCount(), 2);
  EXPECT_EQ(rows.text(QStringLiteral("bizno")), QStringLiteral("87654322"));
  EXPECT_EQ(rows.value(QStringLiteral("getdt")).toDateTime(), fixtureTime(3, 12, 0, 0));
  rows.next();
  EXPECT_EQ(rows.text(QStringLiteral("bizno")), QStringLiteral("22222224"));
  EXPECT_EQ(exec(invoiceMark(MessageType::C0701, QStringLiteral("001"), QStringLiteral("SA0001"),
                             QStringLiteral("AB12345678"))),
            1);
  EXPECT_EQ(query(exportSelection(MessageType::C0701)).rowCount(), 1);
  EXPECT_EQ(query(exportSelection(MessageType::C0401)).rowCount(),
            2);  // the void invoice is due again, with the other
  EXPECT_EQ(query(exportSelection(MessageType::C0501)).rowCount(), 1);
}

// Invoice AB12345678 written (crtXml set), AB12345679 not yet.
void addTwoInvoices(fixtures::PosFixture& fx) {
  fx.addBasics();
  fx.addSale();
  fx.addInvoice({.crtXml = fixtureTime()});
  fx.addSale({.salno = QStringLiteral("SA0002"), .invno = QStringLiteral("AB12345679")});
  fx.addInvoice({.salno = QStringLiteral("SA0002"), .invno = QStringLiteral("AB12345679")});
}

TEST_F(StatementTable, D0401SelectsConfirmedAllowancesOfWrittenInvoices) {
  addTwoInvoices(m_fx);
  m_fx.addAllowance();
  m_fx.addAllowanceLine();
  m_fx.addAllowanceLine(
      {.seq = 2, .merno = QStringLiteral("B001"), .acamt = 50, .saltax = 0, .total = 50});
  m_fx.addAllowance({.retno = QStringLiteral("SB0002"),
                     .salno = QStringLiteral("SA0002"),
                     .invno = QStringLiteral("AB12345679")});
  m_fx.addAllowance({.retno = QStringLiteral("SB0003"), .dctp = QStringLiteral("1")});
  m_fx.addAllowance({.retno = QStringLiteral("SB0004"), .confm2 = false});
  m_fx.addAllowance({.retno = QStringLiteral("SB0005"), .invno = QString()});
  db::Rowset rows = query(exportSelection(MessageType::D0401));
  EXPECT_EQ(lowered(rows.columnNames()),
            lowered(QStringList{"retno", "retdt", "stno", "salno", "invno", "custno", "acamt",
                                "saltax", "total", "bizno", "invstno", "saldt", "invdt", "stnm",
                                "seller", "addres", "radm", "Ikey"}));
  ASSERT_EQ(rows.rowCount(), 1);
  EXPECT_EQ(rows.text(QStringLiteral("retno")), QStringLiteral("SB0001"));
  EXPECT_EQ(rows.value(QStringLiteral("saltax")).toDouble(), 5.0);
  EXPECT_EQ(rows.value(QStringLiteral("acamt")).toDouble(), 100.0);
  EXPECT_EQ(rows.text(QStringLiteral("seller")), QStringLiteral("12345675"));

  db::Rowset lines = query(allowanceLinesSelection(QStringLiteral("SB0001")));
  ASSERT_EQ(lines.rowCount(), 2);
  lines.moveTo(lines.value(QStringLiteral("seq")).toInt() == 1 ? 0 : 1);
  EXPECT_EQ(lines.value(QStringLiteral("acamt")).toDouble(), 100.0);
  EXPECT_EQ(lines.value(QStringLiteral("saltax")).toDouble(), 5.0);
  EXPECT_EQ(lines.text(QStringLiteral("mernm")), QStringLiteral("礦泉水"));

  const QString mark = allowanceMark(MessageType::D0401, QStringLiteral("SB0001"));
  EXPECT_EQ(exec(mark), 1);
  EXPECT_EQ(exec(mark), 0);
  EXPECT_EQ(query(exportSelection(MessageType::D0401)).rowCount(), 0);
}

TEST_F(StatementTable, D0501SelectsCancelledAllowancesAfterTheirD0401) {
  addTwoInvoices(m_fx);
  m_fx.addAllowance({.iscal = true,
                     .caldt = fixtureTime(5, 8, 0, 0),
                     .CalRmk = QStringLiteral("已折讓作廢"),
                     .crtxml = fixtureTime(4, 9, 5, 0)});
  m_fx.addAllowance({.retno = QStringLiteral("SB0002"), .iscal = true});  // no D0401 yet
  db::Rowset rows = query(exportSelection(MessageType::D0501));
  EXPECT_EQ(
      lowered(rows.columnNames()),
      lowered(QStringList{"retno", "retdt", "stno", "salno", "invno", "custno", "caldt", "CalRmk",
                          "bizno", "invstno", "saldt", "invdt", "stnm", "seller", "radm", "Ikey"}));
  ASSERT_EQ(rows.rowCount(), 1);
  EXPECT_EQ(rows.value(QStringLiteral("caldt")).toDateTime(), fixtureTime(5, 8, 0, 0));
  EXPECT_EQ(rows.text(QStringLiteral("CalRmk")), QStringLiteral("已折讓作廢"));
  const QString mark = allowanceMark(MessageType::D0501, QStringLiteral("SB0001"));
  EXPECT_EQ(exec(mark), 1);
  EXPECT_EQ(exec(mark), 0);
}

// The three test records of the login screen: a void request, an allowance made from the
// sale, and its cancellation; each then found by its export's selection.
TEST_F(StatementTable, TestRecordsFeedTheExports) {
  addTwoInvoices(m_fx);
  m_fx.addSaleLine({.price = 21, .total = 105, .saltax = 4.76});
  EXPECT_EQ(exec(testRecordStatement(MessageType::C0701, QStringLiteral("AB12345678"))), 1);
  EXPECT_EQ(query(exportSelection(MessageType::C0701)).rowCount(), 1);

  const QString inv = QStringLiteral("AB12345678");
  exec(testRecordStatement(MessageType::D0401, inv));
  db::Rowset head = query(QStringLiteral("select * from m_retsh"));
  ASSERT_EQ(head.rowCount(), 1);
  EXPECT_EQ(head.text(QStringLiteral("retno")), QStringLiteral("SB0001"));
  EXPECT_EQ(head.value(QStringLiteral("retdt")).toDateTime(),
            QDateTime(QDate(2017, 2, 3), QTime(0, 0)));
  EXPECT_EQ(head.text(QStringLiteral("dctp")), QStringLiteral("2"));
  EXPECT_EQ(head.value(QStringLiteral("total")).toDouble(), 105.0);
  EXPECT_EQ(head.value(QStringLiteral("toamt")).toDouble(), 105.0);
  EXPECT_EQ(head.value(QStringLiteral("saltax")).toDouble(), 4.76);
  db::Rowset line = query(QStringLiteral("select * from m_retsd"));
  ASSERT_EQ(line.rowCount(), 1);
  EXPECT_EQ(line.value(QStringLiteral("id")).toInt(), 1);
  EXPECT_EQ(line.value(QStringLiteral("NOQTY")).toDouble(), 5.0);
  EXPECT_EQ(line.text(QStringLiteral("invno")), inv);
  EXPECT_EQ(query(exportSelection(MessageType::D0401)).rowCount(), 1);

  exec(allowanceMark(MessageType::D0401, QStringLiteral("SB0001")));
  EXPECT_EQ(exec(testRecordStatement(MessageType::D0501, inv)), 1);
  EXPECT_EQ(query(exportSelection(MessageType::D0501)).rowCount(), 1);
}

TEST_F(StatementTable, AllowanceBatchForAnUnknownInvoiceInsertsNothing) {
  addTwoInvoices(m_fx);
  EXPECT_EQ(exec(testRecordStatement(MessageType::C0701, QStringLiteral("A"))), 0);
  exec(testRecordStatement(MessageType::D0401, QStringLiteral("A")));
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from m_retsh")).toInt(), 0);
}

TEST_F(StatementTable, InvoiceNumberLongerThanItsColumnIsRefused) {
  m_fx.addStore();
  EXPECT_THROW(m_fx.addInvoice({.invno = QStringLiteral("AB123456789")}), db::DbError);
}

}  // namespace
}  // namespace dt::einvoice
