#include "OdbcSqliteFixture.h"
#include "db/DbError.h"

#include <QDateTime>

namespace dt::db {
namespace {

class OdbcDataset : public OdbcSqliteFixture {
 protected:
  void SetUp() override {
    OdbcSqliteFixture::SetUp();
    m_db.execute(QStringLiteral(
        "create table item (id int primary key, name nvarchar(20), price numeric(10,2), "
        "made datetime)"));
    // No key: rows are told apart by all their values. The look-alike table catches a
    // catalog lookup that takes "_" as the wildcard it is to SQLColumns.
    m_db.execute(QStringLiteral(
        "create table m_sysauto2 (macid varchar(6), prgnm char(30), act varchar(10), w0 bit)"));
    m_db.execute(QStringLiteral("create table mXsysauto2 (other int, columns int)"));
    m_db.execute(QStringLiteral(
        "create table s_dtLive (serial integer primary key autoincrement, prgnm varchar(30))"));
  }

  QStringList names(const QString& sql) {
    QStringList out;
    Rowset r = m_db.query(sql);
    for (r.first(); !r.eof(); r.next()) out << r.text(QStringLiteral("v"));
    return out;
  }
};

TEST_F(OdbcDataset, TableInfoGivesColumnsInOrderWithKeyAndIdentity) {
  TableInfo item = m_db.tableInfo(QStringLiteral("ITEM"));
  EXPECT_EQ(item.name, QStringLiteral("item"));
  ASSERT_EQ(item.columns.size(), 4u);
  EXPECT_EQ(item.columns[0].name, QStringLiteral("id"));
  EXPECT_EQ(item.columns[3].name, QStringLiteral("made"));
  EXPECT_TRUE(item.columns[0].primaryKey);
  EXPECT_FALSE(item.columns[0].identity);
  EXPECT_FALSE(item.columns[1].primaryKey);

  TableInfo sched = m_db.tableInfo(QStringLiteral("[m_sysauto2]"));
  ASSERT_EQ(sched.columns.size(), 4u);
  EXPECT_FALSE(sched.hasPrimaryKey());
  EXPECT_EQ(sched.columns[3].name, QStringLiteral("w0"));

  TableInfo live = m_db.tableInfo(QStringLiteral("s_dtLive"));
  EXPECT_TRUE(live.columns[0].primaryKey);
  EXPECT_TRUE(live.columns[0].identity);

  EXPECT_THROW(m_db.tableInfo(QStringLiteral("nosuchtable")), DbError);
}

TEST_F(OdbcDataset, KeyedTableEditAppendPostAndDelete) {
  m_db.execute(QStringLiteral("insert into item values (1, 'a', 1.5, null), (2, 'b', 2, null)"));
  Dataset d =
      m_db.openDataset(QStringLiteral("item"), QStringLiteral("select * from item order by id"));
  ASSERT_EQ(d.rowCount(), 2);
  const QDateTime made(QDate(2024, 5, 6), QTime(7, 8, 9, 123));
  d.moveTo(1);
  d.edit();
  d.setValue(QStringLiteral("NAME"), QStringLiteral("乙"));
  d.setValue(QStringLiteral("made"), made);
  d.post();
  d.append();
  d.setValue(QStringLiteral("id"), 3);
  d.setValue(QStringLiteral("name"), QStringLiteral("丙"));
  d.setValue(QStringLiteral("price"), 9.75);
  d.post();
  d.first();
  d.remove();

  Rowset r = m_db.query(QStringLiteral("select * from item order by id"));
  ASSERT_EQ(r.rowCount(), 2);
  EXPECT_EQ(r.value(QStringLiteral("id")).toLongLong(), 2);
  EXPECT_EQ(r.text(QStringLiteral("name")), QStringLiteral("乙"));
  EXPECT_EQ(r.value(QStringLiteral("made")).toDateTime(), made);
  EXPECT_DOUBLE_EQ(r.value(QStringLiteral("price")).toDouble(), 2.0);
  r.next();
  EXPECT_EQ(r.text(QStringLiteral("name")), QStringLiteral("丙"));
  EXPECT_DOUBLE_EQ(r.value(QStringLiteral("price")).toDouble(), 9.75);
}

TEST_F(OdbcDataset, TableWithoutKeyIsAddressedByAllOriginalValuesNullsIncluded) {
  // Two rows alike but for a NULL: only the one addressed may change.
  m_db.execute(QStringLiteral(
      "insert into m_sysauto2 values ('M1', 'EXP', '*', null), ('M1', 'EXP', '*', 1), "
      "('M2', 'UPL', null, 0)"));
  Dataset d = m_db.openDataset(QStringLiteral("m_sysauto2"),
                               QStringLiteral("select * from m_sysauto2 order by macid, w0"));
  ASSERT_EQ(d.rowCount(), 3);
  ASSERT_TRUE(d.isNull(QStringLiteral("w0")));
  d.setValue(QStringLiteral("act"), QStringLiteral("2"));
  d.post();
  d.moveTo(2);
  ASSERT_TRUE(d.isNull(QStringLiteral("act")));
  d.remove();
  d.append();
  d.setValue(QStringLiteral("macid"), QStringLiteral("M3"));
  d.setValue(QStringLiteral("w0"), true);
  d.post();

  EXPECT_EQ(
      names(QStringLiteral("select macid || '/' || ifnull(act, '-') || '/' || "
                           "ifnull(w0, '-') as v from m_sysauto2 order by macid, w0")),
      (QStringList{QStringLiteral("M1/2/-"), QStringLiteral("M1/*/1"), QStringLiteral("M3/-/1")}));
}

TEST_F(OdbcDataset, IdentityIsLeftToTheDatabase) {
  Dataset d =
      m_db.openDataset(QStringLiteral("s_dtLive"), QStringLiteral("select * from s_dtLive"));
  for (const char* code : {"EXP", "UPL"}) {
    d.append();
    d.setValue(QStringLiteral("prgnm"), QString::fromLatin1(code));
    d.post();
  }
  EXPECT_EQ(names(QStringLiteral("select serial || prgnm as v from s_dtLive order by serial")),
            (QStringList{QStringLiteral("1EXP"), QStringLiteral("2UPL")}));
}

TEST_F(OdbcDataset, DuplicateKeyFailsWithTheDriversMessage) {
  m_db.execute(QStringLiteral("insert into item (id, name) values (1, 'a')"));
  Dataset d = m_db.openDataset(QStringLiteral("item"), QStringLiteral("select * from item"));
  d.append();
  d.setValue(QStringLiteral("id"), 1);
  try {
    d.post();
    FAIL() << "duplicate key accepted";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("UNIQUE"), Qt::CaseInsensitive) ||
                e.message().contains(QStringLiteral("constraint"), Qt::CaseInsensitive))
        << e.what();
    EXPECT_FALSE(e.sqlState().isEmpty());
  }
  EXPECT_EQ(m_db.query(QStringLiteral("select * from item")).rowCount(), 1);
}

}  // namespace
}  // namespace dt::db
