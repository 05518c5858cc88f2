/*
 * Checks the point-of-sale fixture on the engine behind EngineTest, using its m_fx builder and its
 * m_db connection. It checks that every table in a fixed list has each listed column, and that
 * createTables can leave out the second line-item table. It also checks that the builders produce
 * one sale whose header, invoice, detail, payment and store rows join into exactly one row. The
 * last test also checks that the tables refuse a duplicate invoice row.
 */
#include "support/EngineTest.h"

// The fixture's tables must offer every column the program reads or writes, under the
// names the program uses, whatever else the point-of-sale software keeps.
namespace dt::schema {
namespace {

// columns holds names separated by single spaces; a doubled space would split into an empty name,
// which no table has.
struct TableColumns {
  const char* table;
  const char* columns;
};

const TableColumns kUsed[] = {
    {"P_INVDTL",
     "stno salno invno serial saldt invdt RADM ikey invstno itax iamt amt freetax CaType CaID1 "
     "CaID2 blDon blPrt DonCode void crtXml crtXml2 ReupDT"},
    {"p_salsth", "stno salno macid saltm bizno custno confm2 invno ordno recstk subam usrid"},
    {"p_salstd", "stno salno macid seq merno qty price total heatax saltax remark usrid"},
    {"p_salstd2", "stno salno macid seq merno qty price total heatax saltax remark usrid"},
    {"p_salded", "stno salno macid seq merno qty price total heatax saltax remark usrid"},
    {"p_saldeh", "stno salno retdt bizno"},
    {"p_store", "stno stnm bizno addres tel fax CMCON"},
    {"p_items", "merno mernm saltax"},
    {"p_paydtl", "stno salno seq"},
    {"m_retsh",
     "retno retdt retp dctp stno salno ordno invno custno bizno retstk subam acamt saltax total "
     "toamt confm confm2 iscal caldt CalRmk crtxml crtxml2 usrid entdt"},
    {"m_retsd",
     "retno seq stno macid salno invno salseq merno NOQTY qty price acamt saltax total remark id "
     "usrid entdt"},
    {"m_sysusr", "suser spasd ssecu"},
};

class PosFixtureTables : public test::EngineTest {};

TEST_F(PosFixtureTables, EveryUsedColumnExists) {
  // With no argument, createTables includes p_salstd2, which the list below expects.
  ASSERT_NO_THROW(m_fx.createTables());
  for (const TableColumns& t : kUsed) {
    // tableInfo throws DbError for a table that does not exist, so a missing table ends the test
    // here.
    const db::TableInfo info = m_db.tableInfo(QString::fromLatin1(t.table));
    for (const QString& c : QString::fromLatin1(t.columns).split(QLatin1Char(' '))) {
      // The message names table and column, so each missing column is reported separately rather
      // than as one failure.
      EXPECT_NE(info.column(c), nullptr) << t.table << "." << c.toStdString();
    }
  }
}

TEST_F(PosFixtureTables, SecondLineTableCanBeLeftOut) {
  // Passing false leaves out only p_salstd2; p_salstd is still created.
  ASSERT_NO_THROW(m_fx.createTables(false));
  EXPECT_THROW(m_db.tableInfo(QStringLiteral("p_salstd2")), db::DbError);
  EXPECT_NO_THROW(m_db.tableInfo(QStringLiteral("p_salstd")));
}

TEST_F(PosFixtureTables, BuildersMakeOneCoherentSale) {
  ASSERT_NO_THROW(m_fx.createTables());
  ASSERT_NO_THROW(m_fx.addIssuedInvoice());
  // Every join is inner, so a builder that skips a row, or an invoice whose invstno names no
  // store, gives zero rows; duplicate rows in any table would give more than one.
  db::Rowset joined = query(QStringLiteral(
      "select h.invno, i.invno as inv, d.merno, p.amt from p_salsth h join P_INVDTL i on "
      "i.stno=h.stno and i.salno=h.salno join p_salstd d on d.stno=h.stno and d.salno=h.salno "
      "join p_paydtl p on p.stno=h.stno and p.salno=h.salno join p_store s on s.stno=i.invstno"));
  ASSERT_EQ(joined.rowCount(), 1);
  // The sale header and its invoice row must carry the same invoice number.
  EXPECT_EQ(joined.text(QStringLiteral("invno")), joined.text(QStringLiteral("inv")));
  // Keys are enforced: the same invoice row twice is refused.
  EXPECT_THROW(m_fx.addInvoice(), db::DbError);
}

}  // namespace
}  // namespace dt::schema
