// The row copy on its own: the target lookup's text and the three outcomes of a copy.
#include "TransferFixture.h"
#include "db/DbError.h"
#include "transfer/RowCopy.h"

namespace dt::transfer::test {
namespace {

class RowCopyTest : public TransferTest {
 protected:
  db::Rowset source(const QString& sql) {
    db::Rowset r = m_app.local.query(sql);
    r.first();
    return r;
  }
};

TEST_F(RowCopyTest, TheTargetLookupQuotesEveryKeyAsText) {
  m_local.addSale({.salno = QStringLiteral("SA'01")});
  m_local.addPayment({.salno = QStringLiteral("SA'01"), .seq = 7});
  const db::Rowset pay = source(QStringLiteral("select * from p_paydtl"));
  EXPECT_EQ(targetSelection(
                QStringLiteral("p_paydtl"),
                {QStringLiteral("stno"), QStringLiteral("salno"), QStringLiteral("seq")}, pay),
            QStringLiteral("select * from p_paydtl where stno='001' and salno='SA''01' and "
                           "seq='7'"));
}

// A row that is there is overwritten, one that is not is added; a target column that the
// source lacks either fails the copy before anything is posted or is left as it is.
TEST_F(RowCopyTest, OverwritesAppendsAndMindsMissingColumns) {
  m_app.remote.execute(QStringLiteral("ALTER TABLE p_paydtl ADD note nvarchar(10) NULL"));
  m_remote.insert(QStringLiteral("p_paydtl"), {{"stno", QStringLiteral("001")},
                                               {"salno", QStringLiteral("SA0001")},
                                               {"seq", 1},
                                               {"amt", 1},
                                               {"note", QStringLiteral("kept")}});
  m_local.addPayment({.amt = 70});
  const db::Rowset pay = source(QStringLiteral("select * from p_paydtl"));
  const QString target =
      QStringLiteral("select * from p_paydtl where stno='001' and salno='SA0001' and seq='1'");

  db::Dataset strict = m_app.remote.openDataset(QStringLiteral("p_paydtl"), target);
  EXPECT_THROW(copyRow(pay, strict, MissingColumn::Error), db::DbError);
  EXPECT_EQ(dump(m_app.remote, QStringLiteral("p_paydtl"), QStringLiteral("seq")),
            QStringList{QStringLiteral("001|SA0001|1||1||kept")});

  db::Dataset lenient = m_app.remote.openDataset(QStringLiteral("p_paydtl"), target);
  copyRow(pay, lenient, MissingColumn::Skip);
  EXPECT_EQ(dump(m_app.remote, QStringLiteral("p_paydtl"), QStringLiteral("seq")),
            QStringList{QStringLiteral("001|SA0001|1|01|70|clerk|kept")});

  m_app.remote.execute(QStringLiteral("delete p_paydtl"));
  db::Dataset empty = m_app.remote.openDataset(QStringLiteral("p_paydtl"), target);
  copyRow(pay, empty, MissingColumn::Skip);
  EXPECT_EQ(dump(m_app.remote, QStringLiteral("p_paydtl"), QStringLiteral("seq")),
            QStringList{QStringLiteral("001|SA0001|1|01|70|clerk|")});
}

}  // namespace
}  // namespace dt::transfer::test
