#include "db/DbError.h"
#include "db/Rowset.h"
#include "db/SqlText.h"

#include <gtest/gtest.h>

namespace dt::db {
namespace {

Rowset twoRows() {
  ResultSet rs;
  rs.columns = {QStringLiteral("stno"), QStringLiteral("RADM"), QStringLiteral("radm")};
  rs.rows.push_back({QStringLiteral("001"), 1, 2});
  rs.rows.push_back({QVariant(), 3, 4});
  return Rowset(rs);
}

TEST(Rowset, FindsColumnsWithoutRegardToCaseAndFirstSameNamedColumnWins) {
  Rowset r = twoRows();
  EXPECT_EQ(r.rowCount(), 2);
  EXPECT_EQ(r.value(QStringLiteral("STNO")).toString(), QStringLiteral("001"));
  EXPECT_EQ(r.value(QStringLiteral("radm")).toInt(), 1);
  EXPECT_EQ(r.value(2).toInt(), 2);
  EXPECT_THROW(r.value(QStringLiteral("missing")), DbError);
}

TEST(Rowset, CursorWalksEveryRowAndNullReadsAsEmptyText) {
  Rowset r = twoRows();
  int seen = 0;
  for (r.first(); !r.eof(); r.next()) ++seen;
  EXPECT_EQ(seen, 2);
  EXPECT_THROW(r.value(QStringLiteral("stno")), DbError);
  r.moveTo(1);
  EXPECT_TRUE(r.isNull(QStringLiteral("stno")));
  EXPECT_EQ(r.text(QStringLiteral("stno")), QString());
}

TEST(Rowset, EmptyRowsetIsAtEofAtOnce) {
  Rowset r;
  EXPECT_TRUE(r.eof());
  EXPECT_TRUE(r.isEmpty());
}

TEST(SqlText, ApostrophesAreDoubled) {
  struct Case {
    const char* in;
    const char* escaped;
  };
  for (const Case& c : {Case{"", ""}, Case{"abc", "abc"}, Case{"O'Neil", "O''Neil"},
                        Case{"'); drop table x --", "''); drop table x --"}}) {
    EXPECT_EQ(sqlEscape(QString::fromUtf8(c.in)), QString::fromUtf8(c.escaped)) << c.in;
    EXPECT_EQ(sqlLiteral(QString::fromUtf8(c.in)),
              QStringLiteral("'") + QString::fromUtf8(c.escaped) + QStringLiteral("'"));
  }
}

}  // namespace
}  // namespace dt::db
