#include "logs/InvoiceLog.h"

#include "db/DbError.h"

#include "fixtures/PosFixture.h"
#include "schema/ProgramTables.h"
#include "support/StoreTablesTest.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace dt::logs {
namespace {

class InvoiceLogTest : public test::StoreTablesTest {
 protected:
  void log(const QString& stno, const QString& invno, const QString& ssts, const QString& fnm,
           InvoiceLogStatus status) {
    addInvoiceLogRow(m_app, {.store = stno,
                             .saleNumber = QStringLiteral("SA0001"),
                             .invoiceNumber = invno,
                             .messageType = ssts,
                             .fileName = fnm,
                             .status = status,
                             .remark = QStringLiteral("產檔成功")});
  }

  db::Rowset rows(const QString& sql) {
    db::Rowset r = m_app.local.query(sql);
    r.first();
    return r;
  }
};

TEST_F(InvoiceLogTest, NumbersRowsPerStoreAndInvoice) {
  const QString inv = QStringLiteral("AB12345678");
  log(QStringLiteral("001"), inv, QStringLiteral("C0401"), QStringLiteral("a.xml"),
      InvoiceLogStatus::Done);
  log(QStringLiteral("001"), inv, QStringLiteral("C0501"), QString(), InvoiceLogStatus::Refused);
  log(QStringLiteral("002"), inv, QStringLiteral("C0401"), QString(), InvoiceLogStatus::Refused);
  log(QStringLiteral("001"), QStringLiteral("AB00000001"), QStringLiteral("C0401"), QString(),
      InvoiceLogStatus::Refused);

  db::Rowset r = rows(QStringLiteral(
      "select stno, invno, serial, usrid, remak from s_invuplog order by stno, invno, serial"));
  ASSERT_EQ(r.rowCount(), 4);
  const QStringList expected = {
      QStringLiteral("001/AB00000001/1"), QStringLiteral("001/AB12345678/1"),
      QStringLiteral("001/AB12345678/2"), QStringLiteral("002/AB12345678/1")};
  for (const QString& want : expected) {
    EXPECT_EQ(r.text(QStringLiteral("stno")) + QLatin1Char('/') + r.text(QStringLiteral("invno")) +
                  QLatin1Char('/') + r.text(QStringLiteral("serial")),
              want);
    EXPECT_EQ(r.text(QStringLiteral("usrid")), QStringLiteral("DT"));
    EXPECT_EQ(r.text(QStringLiteral("remak")), QStringLiteral("產檔成功"));
    r.next();
  }
}

TEST_F(InvoiceLogTest, AFailedInsertIsReportedInTheDocumentLogAndDoesNotRaise) {
  const QString longName = QString(101, QLatin1Char('x'));
  EXPECT_NO_THROW(log(QStringLiteral("001"), QStringLiteral("AB12345678"), QStringLiteral("C0401"),
                      longName, InvoiceLogStatus::Done));
  EXPECT_EQ(rows(QStringLiteral("select count(*) as n from s_invuplog")).value(0).toInt(), 0);
  db::Rowset doc = rows(QStringLiteral("select stno, sheet, dir, remark, usrid from s_dtlog3"));
  ASSERT_EQ(doc.rowCount(), 1);
  EXPECT_EQ(doc.text(QStringLiteral("stno")), QStringLiteral("001"));
  EXPECT_EQ(doc.text(QStringLiteral("sheet")), QStringLiteral("AB12345678"));
  EXPECT_EQ(doc.text(QStringLiteral("dir")), QStringLiteral("7"));
  EXPECT_EQ(doc.text(QStringLiteral("remark")), QStringLiteral("新增log失敗"));
}

TEST_F(InvoiceLogTest, WhenTheReportFailsTooTheErrorReachesTheCaller) {
  m_app.local.execute(QStringLiteral("drop table s_dtlog3"));
  EXPECT_THROW(log(QStringLiteral("001"), QStringLiteral("AB12345678"), QStringLiteral("C0401"),
                   QString(101, QLatin1Char('x')), InvoiceLogStatus::Done),
               db::DbError);
}

TEST_F(InvoiceLogTest, OnlyAWrittenOrSentRowConfirmsAFile) {
  const QString inv = QStringLiteral("AB12345678");
  const QString file = QStringLiteral("12345678_AB12345678_0203140509.xml");
  struct Entry {
    const char* salno;
    InvoiceLogStatus status;
    const char* fnm;
  };
  // Refusals and failures never confirm a file.
  for (const Entry& e :
       {Entry{"Verify", InvoiceLogStatus::Refused, ""},
        Entry{"up_error", InvoiceLogStatus::Failed, ""},
        Entry{"Verify", InvoiceLogStatus::Refused, "12345678_AB12345678_0203140509.xml"}}) {
    addInvoiceLogRow(m_app, {.store = QStringLiteral("001"),
                             .saleNumber = QString::fromUtf8(e.salno),
                             .invoiceNumber = inv,
                             .messageType = QStringLiteral("C0401"),
                             .fileName = QString::fromUtf8(e.fnm),
                             .status = e.status,
                             .remark = QStringLiteral("x")});
  }
  EXPECT_FALSE(isFileConfirmedByWrittenRow(m_app, inv, QStringLiteral("C0401"), file));

  log(QStringLiteral("001"), inv, QStringLiteral("C0401"), file, InvoiceLogStatus::Done);
  EXPECT_TRUE(isFileConfirmedByWrittenRow(m_app, inv, QStringLiteral("C0401"), file));
  EXPECT_FALSE(isFileConfirmedByWrittenRow(m_app, inv, QStringLiteral("C0501"), file));
  EXPECT_FALSE(isFileConfirmedByWrittenRow(m_app, inv, QStringLiteral("C0401"),
                                           QStringLiteral("other.xml")));
  // Still confirmed after it was sent once.
  addInvoiceLogRow(m_app, {.store = QStringLiteral("001"),
                           .saleNumber = QStringLiteral("upload"),
                           .invoiceNumber = inv,
                           .messageType = QStringLiteral("C0401"),
                           .fileName = file,
                           .status = InvoiceLogStatus::Done,
                           .remark = QStringLiteral("上傳成功")});
  EXPECT_TRUE(isFileConfirmedByWrittenRow(m_app, inv, QStringLiteral("C0401"), file));
}

TEST_F(InvoiceLogTest, ApostrophesStayDataAndAClosedConnectionConfirmsNothing) {
  const QString file = QStringLiteral("x_AB'1_0203140509.xml");
  log(QStringLiteral("001"), QStringLiteral("AB'1"), QStringLiteral("C0401"), file,
      InvoiceLogStatus::Done);
  EXPECT_TRUE(
      isFileConfirmedByWrittenRow(m_app, QStringLiteral("AB'1"), QStringLiteral("C0401"), file));
  EXPECT_FALSE(isFileConfirmedByWrittenRow(m_app, QStringLiteral("x' or '1'='1"),
                                           QStringLiteral("C0401"),
                                           QStringLiteral("x' or '1'='1")));
  m_app.local.close();
  EXPECT_FALSE(
      isFileConfirmedByWrittenRow(m_app, QStringLiteral("AB'1"), QStringLiteral("C0401"), file));
}

}  // namespace
}  // namespace dt::logs
