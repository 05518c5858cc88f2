// The engine keeps each statement it has translated and prepared, keyed by the statement's
// shape, and reuses it for a text that differs only in its literals. These tests run one
// text after another on the same connection and check that the second never gets what
// belonged to the first.
#include "EngineFixture.h"

namespace dt::db::test {
namespace {

class StatementCacheTest : public EngineFixture {
 protected:
  std::string errorText(const QString& sql) { return errorOf(sql).message().toStdString(); }
};

TEST_F(StatementCacheTest, EachLiteralGivesItsOwnValue) {
  m_connection.execute(
      QStringLiteral("create table m_item (merno varchar(10) not null, mernm "
                     "nvarchar(20), constraint PK_m_item primary key (merno))"));
  m_connection.execute(QStringLiteral("insert into m_item values ('A1', N'甲')"));
  m_connection.execute(QStringLiteral("insert into m_item values ('B2', N'乙')"));
  EXPECT_EQ(scalar(QStringLiteral("select mernm from m_item where merno='A1'")),
            QVariant(QStringLiteral("甲")));
  EXPECT_EQ(scalar(QStringLiteral("select mernm from m_item where merno='B2'")),
            QVariant(QStringLiteral("乙")));
  EXPECT_EQ(scalar(QStringLiteral("select mernm from m_item where merno='C3'")),
            QVariant(QStringLiteral("<no row>")));
}

// A literal's N prefix changes the translation (the type a failed conversion names), so two
// texts that differ only there must not share it, whichever comes first.
struct NationalCase {
  const char* first;
  const char* second;
  const char* secondMessage;
};

class NationalPrefixTest : public StatementCacheTest,
                           public ::testing::WithParamInterface<NationalCase> {};

TEST_P(NationalPrefixTest, SecondTextNamesItsOwnType) {
  errorText(QString::fromUtf8(GetParam().first));
  EXPECT_EQ(errorText(QString::fromUtf8(GetParam().second)), GetParam().secondMessage);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, NationalPrefixTest,
    ::testing::Values(
        NationalCase{"select convert(int, 'x1')", "select convert(int, N'x1')",
                     "Conversion failed when converting the nvarchar value 'x1' to data type "
                     "int."},
        NationalCase{"select convert(int, N'x1')", "select convert(int, 'x1')",
                     "Conversion failed when converting the varchar value 'x1' to data type "
                     "int."}));

// A statement kept from before a change of the table is translated again after it.
TEST_F(StatementCacheTest, SchemaChangeIsSeenBySameText) {
  const QString select = QStringLiteral("select * from m_note where id=1");
  m_connection.execute(QStringLiteral("create table m_note (id int not null, note varchar(5))"));
  m_connection.execute(QStringLiteral("insert into m_note values (1, 'a')"));
  EXPECT_EQ(m_connection.query(select).columnCount(), 2);
  m_connection.execute(QStringLiteral("alter table m_note add remark nvarchar(10)"));
  const Rowset rows = m_connection.query(select);
  ASSERT_EQ(rows.columnCount(), 3);
  EXPECT_TRUE(rows.value(QStringLiteral("remark")).isNull());
  // A new table of the same name with another type for the same column.
  m_connection.execute(QStringLiteral("drop table m_note"));
  m_connection.execute(QStringLiteral("create table m_note (id int not null, note int)"));
  m_connection.execute(QStringLiteral("insert into m_note values (1, 7)"));
  EXPECT_EQ(scalar(QStringLiteral("select note + 1 from m_note where id=1")),
            QVariant(qlonglong(8)));
}

// getdate() reads the clock once per statement, and only in a statement that asks for it.
TEST_F(StatementCacheTest, ClockIsReadOncePerStatementThatAsks) {
  int reads = 0;
  ConnectionSettings counting = settings();
  counting.clock = [this, &reads] {
    ++reads;
    return m_now.addSecs(reads);
  };
  m_connection.setSettings(counting);
  m_connection.open();
  m_connection.execute(QStringLiteral("create table m_tick (n int not null)"));
  m_connection.execute(QStringLiteral("insert into m_tick values (1)"));
  m_connection.execute(QStringLiteral("insert into m_tick values (2)"));
  m_connection.execute(QStringLiteral("insert into m_tick values (3)"));
  EXPECT_EQ(reads, 0);
  const Rowset rows = m_connection.query(QStringLiteral("select n, getdate() as t from m_tick"));
  ASSERT_EQ(rows.rowCount(), 3);
  EXPECT_EQ(reads, 1);
  const QVariant next = scalar(QStringLiteral("select getdate()"));
  EXPECT_EQ(reads, 2);
  EXPECT_EQ(next.toDateTime().toString(Qt::ISODateWithMs).toStdString(),
            m_now.addSecs(2).toString(Qt::ISODateWithMs).toStdString());
}

}  // namespace
}  // namespace dt::db::test
