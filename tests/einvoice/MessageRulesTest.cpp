#include "db/DbError.h"
#include "db/Rowset.h"
#include "einvoice/C0401Document.h"
#include "einvoice/C0501Document.h"
#include "einvoice/C0701Document.h"
#include "einvoice/D0401Document.h"
#include "einvoice/D0501Document.h"
#include "einvoice/InvoiceKey.h"
#include "einvoice/MigDataError.h"
#include "einvoice/MigRow.h"
#include "support/XmlSchemaValidator.h"

#include <gtest/gtest.h>

namespace dt::einvoice {
namespace {

C0401Line lineOfClass(const QString& taxClass) {
  C0401Line l;
  l.seq = QStringLiteral("1");
  l.mernm = QStringLiteral("品項");
  l.qty = 1;
  l.saltaxtp = taxClass;
  return l;
}

TEST(C0401Rules, TaxTypeFollowsTheLinesAndTheTotal) {
  struct Case {
    std::vector<QString> classes;
    double amt;
    const char* taxType;
  };
  const Case cases[] = {
      {{"1", "2"}, 100, "9"}, {{"2", " 2 "}, 100, "3"}, {{"1", ""}, 100, "1"}, {{"", ""}, 100, "1"},
      {{"3"}, 100, "1"},      {{"2"}, 0, "1"},          {{"2"}, 0.5, "1"},     {{"2"}, 1.5, "3"},
      {{"1", "2"}, -10, "1"}, {{"22"}, 10, "1"},
  };
  for (const Case& c : cases) {
    std::vector<C0401Line> lines;
    for (const QString& cls : c.classes) lines.push_back(lineOfClass(cls));
    EXPECT_EQ(c0401TaxType(lines, c.amt), QLatin1String(c.taxType)) << c.amt;
  }
}

TEST(C0401Rules, MissingInvoiceDateIsRefused) {
  C0401Record r;
  r.invno = QStringLiteral("AB12345678");
  EXPECT_THROW(buildC0401Document(r, {lineOfClass(QStringLiteral("1"))}, QStringLiteral("07")),
               MigDataError);
}

TEST(MessageRules, MissingDatesAreRefusedByEveryMessage) {
  const QDateTime t(QDate(2017, 2, 3), QTime(1, 2, 3));
  C0501Record c0501;
  c0501.invdt = t;  // no cancellation time
  EXPECT_THROW(buildC0501Document(c0501), MigDataError);
  C0701Record c0701;
  c0701.getdt = t;  // no sale date
  EXPECT_THROW(buildC0701Document(c0701, MigVersion::V41), MigDataError);
  D0401Record d0401;
  d0401.retdt = t;  // no invoice date for the lines
  EXPECT_THROW(buildD0401Document(d0401, {D0401Line()}), MigDataError);
  D0501Record d0501;
  d0501.retdt = t;  // no cancellation time
  EXPECT_THROW(buildD0501Document(d0501), MigDataError);
}

TEST(D0401Rules, InvoiceNumberOfTheLinesIsWrittenAsReadAndTotalsComeFromTheHeader) {
  D0401Record r;
  r.retno = QStringLiteral("SB1");
  r.retdt = QDateTime(QDate(2017, 2, 10), QTime(10, 0));
  r.invdt = r.retdt;
  r.invno = QStringLiteral("AB12345678 ");
  r.seller = QStringLiteral("12345675");
  r.stnm = QStringLiteral("店");
  r.saltax = 7;
  r.acamt = 140;
  D0401Line l;
  l.seq = QStringLiteral("1");
  l.salseq = 2;
  l.acamt = 10;
  l.saltax = 1;
  const QByteArray doc = buildD0401Document(r, {l});
  EXPECT_TRUE(doc.contains("<OriginalInvoiceNumber>AB12345678 </OriginalInvoiceNumber>"));
  EXPECT_TRUE(doc.contains("<AllowanceNumber>SB1</AllowanceNumber>"));
  EXPECT_TRUE(doc.contains("<TaxAmount>7</TaxAmount>\r\n    <TotalAmount>140</TotalAmount>"));
  EXPECT_FALSE(doc.contains("<Address>"));
}

TEST(SchemaValidator, RejectsADocumentTheSchemaForbids) {
  C0501Record r;
  r.invno = QStringLiteral("not-an-invoice-number");
  r.invdt = QDateTime(QDate(2017, 2, 3), QTime(1, 2, 3));
  r.retdt = r.invdt;
  r.seller = QStringLiteral("12345675");
  const auto result = test::XmlSchemaValidator::validate(QStringLiteral(DT_MIG31_DIR "/C0501.xsd"),
                                                         buildC0501Document(r));
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.messages.contains(QStringLiteral("CancelInvoiceNumber")))
      << result.messages.toStdString();
}

db::Rowset rowsetOf(const QStringList& columns, const QVariantList& values) {
  db::ResultSet rs;
  rs.columns = columns;
  rs.rows.push_back(values);
  return db::Rowset(rs);
}

TEST(RecordRows, C0401RowReadsNullsAsEmptyZeroAndFalse) {
  const QStringList columns = {"stno",   "salno", "invno",   "saldt",   "invdt",  "bizno", "radm",
                               "itax",   "iamt",  "amt",     "freetax", "CATYPE", "caid1", "CaID2",
                               "seller", "stnm",  "custno",  "addres",  "tel",    "fax",   "CMCON",
                               "blDon",  "blPrt", "DonCode", "void",    "Ikey"};
  const QDateTime t(QDate(2017, 2, 3), QTime(14, 5, 9));
  const QVariantList values = {"S001 ",
                               "0001",
                               "AB12345678",
                               t,
                               QStringLiteral("2017-02-03 14:05:09.000"),
                               QVariant(),
                               "1234",
                               4.76,
                               QStringLiteral("95.2400"),
                               100LL,
                               QVariant(),
                               "3J0002",
                               "/ABC",
                               QVariant(),
                               "12345675",
                               "店",
                               QVariant(),
                               QVariant(),
                               "02",
                               QVariant(),
                               QVariant(),
                               true,
                               "N",
                               "8585",
                               QVariant(),
                               "key=="};
  db::Rowset rows = rowsetOf(columns, values);
  const C0401Record r = C0401Record::fromRow(rows);
  EXPECT_EQ(r.stno, QStringLiteral("S001 "));
  EXPECT_EQ(r.invdt, t);
  EXPECT_EQ(r.saldt, t);
  EXPECT_EQ(r.bizno, QString());
  EXPECT_DOUBLE_EQ(r.itax, 4.76);
  EXPECT_DOUBLE_EQ(r.iamt, 95.24);
  EXPECT_DOUBLE_EQ(r.amt, 100);
  EXPECT_DOUBLE_EQ(r.freetax, 0);
  EXPECT_EQ(r.CaType, QStringLiteral("3J0002"));
  EXPECT_EQ(r.CaID2, QString());
  EXPECT_TRUE(r.blDon);
  EXPECT_FALSE(r.isVoid);
  EXPECT_EQ(r.Ikey, QStringLiteral("key=="));
  EXPECT_EQ(invoiceKeyText(r.invno, r.radm), QStringLiteral("AB123456781234"));
}

TEST(RecordRows, FlagsAreTrueWhenNonZero) {
  struct FlagCase {
    QVariant value;
    bool flag;
  };
  const FlagCase flags[] = {{1, true},
                            {0, false},
                            {QStringLiteral("1"), true},
                            {QStringLiteral("0"), false},
                            {2.0, true},
                            {QVariant(), false},
                            {false, false},
                            {true, true}};
  for (const FlagCase& f : flags) {
    db::Rowset rows = rowsetOf({"void"}, {f.value});
    EXPECT_EQ(MigRow(rows).flag("VOID"), f.flag) << f.value.toString().toStdString();
  }
}

TEST(RecordRows, NullDatesStayNullAndBadAmountsOrMissingColumnsAreErrors) {
  db::Rowset c0501 = rowsetOf(
      {"stno", "salno", "invno", "saldt", "invdt", "retdt", "bizno", "seller", "radm", "Ikey"},
      {"S", "1", "AB12345678", QVariant(), QVariant(), QVariant(), QVariant(), "1", "1234", ""});
  const C0501Record r = C0501Record::fromRow(c0501);
  EXPECT_FALSE(r.retdt.isValid());
  EXPECT_THROW(buildC0501Document(r), MigDataError);
  db::Rowset line =
      rowsetOf({"seq", "merno", "mernm", "qty", "price", "total", "heatax", "saltax", "saltaxtp"},
               {1, "M1", QVariant(), "abc", 1, 1, 0, 0, "1"});
  EXPECT_THROW(C0401Line::fromRow(line), MigDataError);
  db::Rowset missing = rowsetOf({"seq"}, {1});
  EXPECT_THROW(C0401Line::fromRow(missing), db::DbError);
}

}  // namespace
}  // namespace dt::einvoice
