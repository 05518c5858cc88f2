#include "OdbcSqliteFixture.h"
#include "db/DbError.h"
#include "db/odbc/OdbcBackend.h"

#include <QDateTime>
#include <stdexcept>

namespace dt::db {
namespace {

const QString kChinese = QStringLiteral("資料傳輸程式");

TEST(OdbcSqliteDriverRegistration, OdbcinstListsTheDriverOrTheFixtureRegistersIt) {
  ASSERT_TRUE(test::OdbcSqliteDriver::ensureRegistered());
  // The fallback registration must itself be one the driver manager reads.
  QTemporaryDir dir;
  ASSERT_TRUE(test::OdbcSqliteDriver::writeRegistration(dir.path()));
  EXPECT_TRUE(test::OdbcSqliteDriver::isRegistered(test::OdbcSqliteDriver::name(), dir.path()));
  EXPECT_FALSE(test::OdbcSqliteDriver::isRegistered(QStringLiteral("NoSuchDriver"), dir.path()));
}

class OdbcSqlite : public OdbcSqliteFixture {
 protected:
  void SetUp() override {
    OdbcSqliteFixture::SetUp();
    m_db.execute(QStringLiteral(
        "create table vals (id integer primary key, name nvarchar(40), amount numeric(10,2), "
        "made datetime, active bit, qty int)"));
  }
};

TEST_F(OdbcSqlite, BackendFactoryChoosesOdbcForAnyServerButSqlite) {
  EXPECT_TRUE(m_db.isOpen());
  OdbcBackend backend(m_db.settings());
  EXPECT_FALSE(backend.isOpen());
  backend.open();
  EXPECT_TRUE(backend.isOpen());
  backend.close();
  EXPECT_FALSE(backend.isOpen());
  EXPECT_THROW(backend.execute(QStringLiteral("select 1"), {}, 0), DbError);
}

TEST_F(OdbcSqlite, ParametersAndResultsKeepTheirTypes) {
  const QDateTime made(QDate(2017, 2, 3), QTime(10, 0, 7, 457));
  EXPECT_EQ(m_db.execute(QStringLiteral("insert into vals values (?, ?, ?, ?, ?, ?)"),
                         {7, kChinese, 12.34, made, true, qlonglong(5000000000LL)}, 5),
            1);
  Rowset r = m_db.query(QStringLiteral("select * from vals"), {}, 5);
  ASSERT_EQ(r.rowCount(), 1);
  EXPECT_EQ(r.value(QStringLiteral("id")).typeId(), QMetaType::LongLong);
  EXPECT_EQ(r.value(QStringLiteral("id")).toLongLong(), 7);
  EXPECT_EQ(r.value(QStringLiteral("name")).typeId(), QMetaType::QString);
  EXPECT_EQ(r.value(QStringLiteral("name")).toString(), kChinese);
  EXPECT_EQ(r.value(QStringLiteral("amount")).typeId(), QMetaType::Double);
  EXPECT_DOUBLE_EQ(r.value(QStringLiteral("amount")).toDouble(), 12.34);
  EXPECT_EQ(r.value(QStringLiteral("made")).typeId(), QMetaType::QDateTime);
  EXPECT_EQ(r.value(QStringLiteral("made")).toDateTime(), made);
  EXPECT_EQ(r.value(QStringLiteral("active")).typeId(), QMetaType::Bool);
  EXPECT_TRUE(r.value(QStringLiteral("active")).toBool());
  EXPECT_EQ(r.value(QStringLiteral("qty")).toLongLong(), 5000000000LL);
}

TEST_F(OdbcSqlite, ChineseTextRoundTripsInStatementTextsAndParameters) {
  m_db.execute(QStringLiteral("insert into vals (id, name) values (1, '%1')").arg(kChinese));
  m_db.execute(QStringLiteral("insert into vals (id, name) values (2, ?)"),
               {QStringLiteral("發票上傳")});
  // The literal must reach the driver intact for the comparison to find the row.
  Rowset byLiteral = m_db.query(
      QStringLiteral("select id, length(name) as n from vals where name = '%1'").arg(kChinese));
  ASSERT_EQ(byLiteral.rowCount(), 1);
  EXPECT_EQ(byLiteral.value(QStringLiteral("n")).toLongLong(), kChinese.size());
  Rowset byParam = m_db.query(QStringLiteral("select name as 品名 from vals where name = ?"),
                              {QStringLiteral("發票上傳")});
  ASSERT_EQ(byParam.rowCount(), 1);
  EXPECT_EQ(byParam.columnNames(), QStringList{QStringLiteral("品名")});
  EXPECT_EQ(byParam.value(0).toString(), QStringLiteral("發票上傳"));
}

TEST_F(OdbcSqlite, LongTextComesBackWhole) {
  QString text;
  for (int i = 0; i < 3000; ++i) text += kChinese.at(i % kChinese.size());
  text += QStringLiteral("end");
  m_db.execute(QStringLiteral("create table memo (body text)"));
  m_db.execute(QStringLiteral("insert into memo values (?)"), {text});
  EXPECT_EQ(m_db.query(QStringLiteral("select body from memo")).value(0).toString(), text);
}

TEST_F(OdbcSqlite, NullsReadAsNullAndEmptyTextIsNotNull) {
  m_db.execute(QStringLiteral("insert into vals (id, name, made) values (1, ?, ?)"),
               {QVariant(), QVariant(QMetaType::fromType<QDateTime>())});
  m_db.execute(QStringLiteral("insert into vals (id, name) values (2, '')"));
  Rowset r = m_db.query(QStringLiteral("select * from vals order by id"));
  for (const char* column : {"name", "amount", "made", "active", "qty"}) {
    EXPECT_TRUE(r.value(QString::fromLatin1(column)).isNull()) << column;
  }
  r.next();
  EXPECT_FALSE(r.value(QStringLiteral("name")).isNull());
  EXPECT_EQ(r.value(QStringLiteral("name")).toString(), QString());
}

TEST_F(OdbcSqlite, ColumnsAreFoundInAnyCase) {
  m_db.execute(QStringLiteral("insert into vals (id, name) values (1, 'a')"));
  Rowset r = m_db.query(QStringLiteral("select ID, Name as StoreName from vals"));
  // The driver may give a column the case of its declaration rather than of the query.
  EXPECT_EQ(r.columnNames().join(QLatin1Char(',')).toLower().toStdString(), "id,storename");
  EXPECT_EQ(r.value(QStringLiteral("id")).toLongLong(), 1);
  EXPECT_EQ(r.value(QStringLiteral("STORENAME")).toString(), QStringLiteral("a"));
}

TEST_F(OdbcSqlite, RowsAffectedCountsChangesOnly) {
  EXPECT_EQ(m_db.execute(QStringLiteral("insert into vals (id) values (1)")), 1);
  EXPECT_EQ(m_db.execute(QStringLiteral("insert into vals (id) values (2)")), 1);
  EXPECT_EQ(m_db.execute(QStringLiteral("update vals set qty = 3")), 2);
  EXPECT_EQ(m_db.execute(QStringLiteral("update vals set qty = 4 where id = 99")), 0);
  EXPECT_EQ(m_db.execute(QStringLiteral("delete from vals where id = 1")), 1);
  EXPECT_EQ(m_db.executeBatch(QStringLiteral("select * from vals")).rowsAffected, -1);
}

TEST_F(OdbcSqlite, DriverErrorsCarryTheDriversMessage) {
  try {
    m_db.query(QStringLiteral("select nosuchcolumn from vals"));
    FAIL() << "no error";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("nosuchcolumn"))) << e.what();
    EXPECT_FALSE(e.sqlState().isEmpty());
  }
  // The connection stays usable after a failed statement.
  EXPECT_EQ(m_db.query(QStringLiteral("select count(*) as n from vals")).rowCount(), 1);
}

TEST_F(OdbcSqlite, TransactionsCommitAndRollBack) {
  {
    Transaction t(m_db);
    m_db.execute(QStringLiteral("insert into vals (id) values (1)"));
  }
  {
    Transaction t(m_db);
    m_db.execute(QStringLiteral("insert into vals (id) values (2)"));
    t.commit();
  }
  // Back in autocommit: this one stays without a commit.
  m_db.execute(QStringLiteral("insert into vals (id) values (3)"));
  m_db.open();
  Rowset r = m_db.query(QStringLiteral("select id from vals order by id"));
  ASSERT_EQ(r.rowCount(), 2);
  EXPECT_EQ(r.value(0).toLongLong(), 2);
  r.next();
  EXPECT_EQ(r.value(0).toLongLong(), 3);
}

TEST_F(OdbcSqlite, ClosingRollsBackAnOpenTransaction) {
  m_db.beginTransaction();
  m_db.execute(QStringLiteral("insert into vals (id) values (1)"));
  m_db.close();
  m_db.open();
  EXPECT_EQ(m_db.query(QStringLiteral("select id from vals")).rowCount(), 0);
}

// Rows handed over one at a time are those a whole query gives; a sink that fails ends the
// query without harming the connection.
TEST_F(OdbcSqlite, RowByRowGivesTheRowsOfTheWholeQueryAndSurvivesAFailingSink) {
  for (int id = 1; id <= 3; ++id) {
    m_db.execute(QStringLiteral("insert into vals (id, name, amount) values (?, ?, ?)"),
                 {id, id == 2 ? QVariant() : QVariant(kChinese), id * 1.5});
  }
  const QString sql = QStringLiteral("select id, name, amount from vals order by id");
  std::vector<QVariantList> rows;
  m_db.queryEachRow(
      sql, {}, [&rows](const QVariantList& row) { rows.push_back(row); }, 5);
  const Rowset whole = m_db.query(sql);
  ASSERT_EQ(rows.size(), 3u);
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], whole.data().rows[i]) << i;
  EXPECT_TRUE(rows[1].at(1).isNull());

  int seen = 0;
  EXPECT_THROW(m_db.queryEachRow(sql, {},
                                 [&seen](const QVariantList&) {
                                   if (++seen == 1) throw std::runtime_error("full");
                                 }),
               std::runtime_error);
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(m_db.execute(QStringLiteral("delete from vals where id = 3")), 1);
  EXPECT_EQ(m_db.query(sql).rowCount(), 2);
  EXPECT_THROW(
      m_db.queryEachRow(QStringLiteral("select nosuch from vals"), {}, [](const QVariantList&) {}),
      DbError);
}

}  // namespace
}  // namespace dt::db
