#include "EngineFixture.h"
#include "logs/InvoiceLog.h"
#include "schema/SchemaSteps.h"

namespace dt::db::test {
namespace {

// The invoice log's numbering batch as the program sends it, for a written file.
QString invoiceLogRow(const QString& stno, const QString& invno, const QString& fnm) {
  return logs::invoiceLogInsert({.store = stno,
                                 .saleNumber = QStringLiteral("S1"),
                                 .invoiceNumber = invno,
                                 .messageType = QStringLiteral("C0401"),
                                 .fileName = fnm,
                                 .status = logs::InvoiceLogStatus::Done,
                                 .remark = QStringLiteral("產檔成功")});
}

class BatchTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    m_connection.execute(schema::statementOf(schema::Step::InvUpLog));
  }
};

TEST_F(BatchTest, InvoiceLogBatchNumbersPerStoreAndInvoice) {
  EXPECT_EQ(m_connection.execute(invoiceLogRow("001", "AB12345678", "a.xml")), 1);
  m_connection.execute(invoiceLogRow("001", "AB12345678", "b.xml"));
  m_connection.execute(invoiceLogRow("002", "AB12345678", "c.xml"));
  m_connection.execute(invoiceLogRow("001", "AB00000001", "d.xml"));
  Rowset rows = m_connection.query(
      QStringLiteral("select stno, serial, filnm from s_invuplog order by filnm"));
  ASSERT_EQ(rows.rowCount(), 4);
  const qlonglong expected[] = {1, 2, 1, 1};
  for (int i = 0; i < 4; ++i, rows.next()) {
    EXPECT_EQ(rows.value(QStringLiteral("serial")), QVariant(expected[i])) << i;
  }
  EXPECT_EQ(scalar(QStringLiteral("select upcnt=count(*) from s_invuplog where invno='AB12345678' "
                                  "and ssts='C0401' and filnm='a.xml' and sts2='1'")),
            QVariant(qlonglong(1)));
}

TEST_F(BatchTest, InvoiceLogBatchWithTooLongFileNameFailsWithoutRow) {
  const DbError error = errorOf(invoiceLogRow("001", "AB12345678", QString(101, u'f')));
  EXPECT_EQ(error.nativeCode(), 8152);
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from s_invuplog")), QVariant(qlonglong(0)));
}

TEST_F(BatchTest, VariablesIfElseAndSeveralResultSets) {
  const BatchResult result = m_connection.executeBatch(
      QStringLiteral("declare @a int, @b varchar(3) = 'abcdef'\n"
                     "set @a = 5\n"
                     "if @a > 3 select @a * 2 as doubled else select 0 as doubled\n"
                     "if @a > 9 set @a = 100 else set @a = @a + 1\n"
                     "select @a as a, @b as b, len(@b) as n"));
  ASSERT_EQ(result.resultSets.size(), 2u);
  EXPECT_EQ(result.resultSets[0].rows.at(0).at(0), QVariant(qlonglong(10)));
  const QVariantList last = result.resultSets[1].rows.at(0);
  EXPECT_EQ(last.at(0), QVariant(qlonglong(6)));
  EXPECT_EQ(last.at(1), QVariant(QStringLiteral("abc")));  // declared varchar(3) keeps three
  EXPECT_EQ(result.rowsAffected, -1);
}

TEST_F(BatchTest, SelectAssignmentKeepsTheVariableWhenNoRowComes) {
  const QVariant value = scalar(QStringLiteral(
      "declare @n int set @n = 7 select @n = serial from s_invuplog where stno = 'none' "
      "select @n as n"));
  EXPECT_EQ(value, QVariant(qlonglong(7)));
}

TEST_F(BatchTest, ParametersBindAcrossStatementsOfABatch) {
  const QDateTime when(QDate(2020, 5, 1), QTime(8, 30, 0, 250));
  m_connection.execute(QStringLiteral("insert into s_invuplog (stno, serial, invno, entdt) values "
                                      "(?, ?, ?, ?) select 1"),
                       {QStringLiteral("001"), 3, QStringLiteral("X1"), when});
  Rowset rows = m_connection.query(
      QStringLiteral("select serial, entdt from s_invuplog where entdt = ? and stno = ?"),
      {when, QStringLiteral("001")});
  ASSERT_EQ(rows.rowCount(), 1);
  EXPECT_EQ(rows.value(QStringLiteral("entdt")).toDateTime(), when);
  EXPECT_EQ(rows.value(QStringLiteral("serial")), QVariant(qlonglong(3)));
}

TEST_F(BatchTest, TransactionsCommitAndRollBack) {
  m_connection.beginTransaction();
  m_connection.execute(invoiceLogRow("001", "T1", "x"));
  m_connection.rollback();
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from s_invuplog")), QVariant(qlonglong(0)));
  {
    Transaction transaction(m_connection);
    m_connection.execute(invoiceLogRow("001", "T1", "x"));
    transaction.commit();
  }
  m_connection.execute(
      QStringLiteral("begin tran insert into s_invuplog (stno, serial, invno) "
                     "values ('9', 1, 'T2') rollback"));
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from s_invuplog")), QVariant(qlonglong(1)));
  EXPECT_EQ(errorOf(QStringLiteral("commit")).nativeCode(), 3902);
}

}  // namespace
}  // namespace dt::db::test
