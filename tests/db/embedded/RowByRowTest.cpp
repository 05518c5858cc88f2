#include "EngineFixture.h"

#include <stdexcept>

namespace dt::db::test {
namespace {

class RowByRowTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    m_connection.executeBatch(
        QStringLiteral("create table keys (stno char(3), salno varchar(10), amount numeric(10,2))\n"
                       "insert into keys values ('001', 'S1', 1.5)\n"
                       "insert into keys values ('001', 'S2', null)\n"
                       "insert into keys values ('002', N'門市', 3)"));
  }

  std::vector<QVariantList> eachRow(const QString& sql) {
    std::vector<QVariantList> rows;
    m_connection.queryEachRow(sql, {}, [&rows](const QVariantList& row) { rows.push_back(row); });
    return rows;
  }
};

// Rows come one at a time exactly as a whole query gives them: typed, trimmed alike, null kept.
TEST_F(RowByRowTest, GivesTheRowsOfTheWholeQueryInOrder) {
  const QString sql = QStringLiteral("select stno, salno, amount from keys order by salno");
  const std::vector<QVariantList> rows = eachRow(sql);
  const Rowset whole = m_connection.query(sql);
  ASSERT_EQ(static_cast<int>(rows.size()), whole.rowCount());
  ASSERT_EQ(rows.size(), 3u);
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], whole.data().rows[i]) << i;
  EXPECT_TRUE(rows[1].at(2).isNull());
  EXPECT_EQ(rows[2].at(1).toString(), QStringLiteral("門市"));
}

// In a batch, the statements before the first result set run, its rows go to the sink, and
// the statements after it still run.
TEST_F(RowByRowTest, OnlyTheFirstResultSetOfABatchGoesToTheSink) {
  const std::vector<QVariantList> rows =
      eachRow(QStringLiteral("declare @s char(3)\nset @s = '002'\n"
                             "select salno from keys where stno = @s\n"
                             "select salno from keys\n"
                             "update keys set amount = 9 where salno = 'S1'"));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at(0).toString(), QStringLiteral("門市"));
  EXPECT_EQ(scalar(QStringLiteral("select amount from keys where salno = 'S1'")).toDouble(), 9.0);
}

// A sink that fails ends the query, the failure passes on, and the same statement (kept
// prepared) reads from the first row again.
TEST_F(RowByRowTest, ASinkThatThrowsLeavesTheStatementReadyForTheNextRun) {
  const QString sql = QStringLiteral("select salno from keys order by salno");
  int seen = 0;
  EXPECT_THROW(m_connection.queryEachRow(sql, {},
                                         [&seen](const QVariantList&) {
                                           if (++seen == 2) throw std::runtime_error("full");
                                         }),
               std::runtime_error);
  EXPECT_EQ(seen, 2);
  const std::vector<QVariantList> again = eachRow(sql);
  ASSERT_EQ(again.size(), 3u);
  EXPECT_EQ(again[0].at(0).toString(), QStringLiteral("S1"));
  m_connection.execute(QStringLiteral("insert into keys values ('003', 'S4', 4)"));
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from keys")).toInt(), 4);
}

TEST_F(RowByRowTest, AnErrorInTheQueryIsADbError) {
  EXPECT_THROW(eachRow(QStringLiteral("select nosuch from keys")), DbError);
  EXPECT_THROW(eachRow(QStringLiteral("select salno from nosuch")), DbError);
}

}  // namespace
}  // namespace dt::db::test
