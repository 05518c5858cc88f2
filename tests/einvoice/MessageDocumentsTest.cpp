#include "einvoice/C0401Document.h"
#include "einvoice/C0501Document.h"
#include "einvoice/C0701Document.h"
#include "einvoice/D0401Document.h"
#include "einvoice/D0501Document.h"
#include "support/XmlSchemaValidator.h"

#include <gtest/gtest.h>
#include <QFile>

#include <functional>
#include <ostream>

// Every document is compared byte for byte with a message written by hand in expected/
// and validated against the tax authority's schema of its version.
namespace dt::einvoice {
namespace {

QDateTime at(int y, int mo, int d, int h, int mi, int s) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

QString repeated(const QString& part, int times) { return part.repeated(times); }

C0401Line line(const QString& seq, const QString& name, double qty, double price, double total,
               const QString& taxClass, double heatax = 0) {
  C0401Line l;
  l.seq = seq;
  l.merno = QStringLiteral("M") + seq.trimmed();
  l.mernm = name;
  l.qty = qty;
  l.price = price;
  l.total = total;
  l.heatax = heatax;
  l.saltaxtp = taxClass;
  return l;
}

C0401Record invoiceBase() {
  C0401Record r;
  r.stno = QStringLiteral("S001");
  r.salno = QStringLiteral("20170203001");
  r.seller = QStringLiteral("12345675");
  r.stnm = QStringLiteral("測試門市");
  r.blPrt = QStringLiteral("N");
  // Shown only on an invoice whose total is 0 or less.
  r.CMCON = QStringLiteral("王大明");
  r.tel = QStringLiteral("02-23456789");
  r.fax = QStringLiteral("02-23456788");
  return r;
}

// Consumer, carrier without CaID2, mixed tax classes, health surcharge, long names cut.
QByteArray consumerInvoice(MigVersion v) {
  C0401Record r = invoiceBase();
  r.invno = QStringLiteral("AB12345678 ");
  r.radm = QStringLiteral(" 1234");
  r.invdt = at(2017, 2, 3, 14, 5, 9);
  // 58 characters, one outside the BMP as the 59th, then 11 more: cut after the 60th.
  r.stnm = QStringLiteral("  ") + repeated(QStringLiteral("一二三四五六七八九十"), 5) +
           QStringLiteral("一二三四五六七八") + QString::fromUtf8("\xF0\xA0\x80\x8B") +
           QStringLiteral("末超出的十個字元甲乙丙");
  r.addres = QStringLiteral(" 台北市中正區重慶南路一段122號 ");
  r.iamt = 62;
  r.itax = 3;
  r.freetax = 35;
  r.amt = 100;
  r.CaType = QStringLiteral("3J0002");
  r.CaID1 = QStringLiteral(" /ABC+123 ");
  r.CaID2 = QStringLiteral("   ");
  r.blPrt = QStringLiteral("N ");
  const QString longName =
      QStringLiteral("  ") + repeated(QStringLiteral("甲乙丙丁戊己庚辛壬癸"), 30);
  const std::vector<C0401Line> lines = {
      line(QStringLiteral("1"), longName, 2, 20, 40, QStringLiteral("1")),
      line(QStringLiteral("2"), QStringLiteral("白米"), 0.5, 70, 35, QStringLiteral("2")),
      line(QStringLiteral(" 3 "), QStringLiteral("香菸"), 1, 25, 25, QStringLiteral(" 1 "), 1.5)};
  return buildC0401Document(r, lines, QStringLiteral("07"), v);
}

// Business buyer, carrier with CaID2, no address, half amounts, an item the master lacks.
QByteArray businessInvoice(MigVersion v) {
  C0401Record r = invoiceBase();
  r.invno = QStringLiteral("CD87654321");
  r.radm = QStringLiteral("0042");
  r.invdt = at(2017, 12, 31, 23, 59, 59);
  r.bizno = QStringLiteral(" 24549210 ");
  r.iamt = 94.5;
  r.itax = 5.5;
  r.amt = 100.4;
  r.CaType = QStringLiteral("CQ0001");
  r.CaID1 = QStringLiteral("ABCD1234");
  r.CaID2 = QStringLiteral("EFGH5678");
  r.blPrt = QStringLiteral("Y");
  const std::vector<C0401Line> lines = {
      line(QStringLiteral("1"), QStringLiteral("辦公椅"), 1, 80.1234, 80.1234, QStringLiteral("1")),
      line(QStringLiteral("2"), QString(), 3, 6.6, 19.8, QString())};
  return buildC0401Document(r, lines, QStringLiteral("07"), v);
}

// Donated, no carrier type (so no carrier at all), tax-free lines only.
QByteArray donatedInvoice(MigVersion v) {
  C0401Record r = invoiceBase();
  r.invno = QStringLiteral("EF00000001");
  r.radm = QStringLiteral("9876");
  r.invdt = at(2017, 6, 15, 8, 0, 0);
  r.addres = QStringLiteral("新北市板橋區文化路一段1號");
  r.freetax = 100;
  r.amt = 100;
  r.CaID1 = QStringLiteral("IGNORED");
  r.blDon = true;
  r.DonCode = QStringLiteral(" 8585 ");
  const std::vector<C0401Line> lines = {
      line(QStringLiteral("1"), QStringLiteral("高麗菜"), 1, 45, 45, QStringLiteral("2")),
      line(QStringLiteral("2"), QStringLiteral("雞蛋"), 10, 5.5, 55, QStringLiteral(" 2"))};
  return buildC0401Document(r, lines, QStringLiteral("07"), v);
}

// Zero total: person in charge and phone appear, an empty fax does not; TaxType 1.
QByteArray zeroInvoice(MigVersion v) {
  C0401Record r = invoiceBase();
  r.invno = QStringLiteral("GH11111111");
  r.radm = QStringLiteral("0001");
  r.invdt = at(2017, 3, 1, 12, 0, 0);
  r.addres = QStringLiteral("台中市西區公益路二段51號");
  r.CMCON = QStringLiteral(" 王大明 ");
  r.tel = QStringLiteral("04-23456789");
  r.fax = QStringLiteral("  ");
  r.amt = 0.4;
  const std::vector<C0401Line> lines = {
      line(QStringLiteral("1"), QStringLiteral("贈品"), 1, 0, 0, QStringLiteral("2"))};
  return buildC0401Document(r, lines, QStringLiteral("07"), v);
}

QByteArray cancelledInvoice(MigVersion v) {
  C0501Record r;
  r.stno = QStringLiteral("S001");
  r.salno = QStringLiteral("20170203001");
  r.invno = QStringLiteral(" AB12345678");
  r.invdt = at(2017, 2, 3, 14, 5, 9);
  r.saldt = at(2017, 2, 1, 10, 0, 0);
  r.retdt = at(2017, 2, 4, 9, 30, 0);
  r.seller = QStringLiteral("12345675 ");
  return buildC0501Document(r, v);
}

QByteArray voidedInvoice(MigVersion v) {
  C0701Record r;
  r.invno = QStringLiteral("AB12345678");
  r.saldt = at(2017, 2, 2, 21, 10, 0);
  r.bizno = QStringLiteral("24549210");
  r.seller = QStringLiteral("12345675");
  r.getdt = at(2017, 2, 5, 18, 0, 1);
  return buildC0701Document(r, v);
}

D0401Line allowanceLine(const QString& seq, double salseq, const QString& name, double qty,
                        double price, double acamt, double saltax) {
  D0401Line l;
  l.seq = seq;
  l.salseq = salseq;
  l.mernm = name;
  l.qty = qty;
  l.price = price;
  l.acamt = acamt;
  l.saltax = saltax;
  l.total = acamt + saltax;
  return l;
}

QByteArray allowance(MigVersion v) {
  D0401Record r;
  r.retno = QStringLiteral(" SB1234 ");
  r.retdt = at(2017, 2, 10, 10, 0, 0);
  r.invno = QStringLiteral("AB12345678");
  r.invdt = at(2017, 2, 3, 14, 5, 9);
  r.seller = QStringLiteral("12345675");
  r.stnm = QStringLiteral("測試門市");
  r.addres = QStringLiteral("台北市中正區重慶南路一段122號");
  r.saltax = 5;
  r.acamt = 130;
  // A line of total 105 with tax 4.76 arrives as tax 5 and amount 100.
  const std::vector<D0401Line> lines = {
      allowanceLine(QStringLiteral("1"), 1, QStringLiteral("電風扇"), 1, 105, 100, 5),
      allowanceLine(QStringLiteral(" 2"), 3, QStringLiteral(" 延長線 "), 2, 15, 30, 0)};
  return buildD0401Document(r, lines, v);
}

D0501Record allowanceCancelBase() {
  D0501Record r;
  r.retdt = at(2017, 2, 10, 10, 0, 0);
  r.invno = QStringLiteral("AB12345678");
  r.seller = QStringLiteral("12345675");
  return r;
}

QByteArray allowanceCancelNoRemark(MigVersion v) {
  D0501Record r = allowanceCancelBase();
  r.retno = QStringLiteral("SB1234");
  r.bizno = QStringLiteral("24549210");
  r.caldt = at(2017, 2, 11, 16, 45, 30);
  return buildD0501Document(r, v);
}

QByteArray allowanceCancelLongRemark(MigVersion v) {
  D0501Record r = allowanceCancelBase();
  r.retno = QStringLiteral("SB1235");
  r.caldt = at(2017, 2, 12, 7, 8, 9);
  r.CalRmk = QStringLiteral("  客戶要求 R&D <退回> ") + repeated(QStringLiteral("一"), 200);
  return buildD0501Document(r, v);
}

struct DocumentCase {
  const char* name;
  MigVersion version;
  const char* typeText;
  std::function<QByteArray(MigVersion)> build;
};

void PrintTo(const DocumentCase& c, std::ostream* os) { *os << c.typeText << "_" << c.name; }

std::vector<DocumentCase> documentCases() {
  const std::pair<const char*, std::function<QByteArray(MigVersion)>> inputs[] = {
      {"consumer", consumerInvoice},
      {"business", businessInvoice},
      {"donation", donatedInvoice},
      {"zero", zeroInvoice},
      {"consumer", cancelledInvoice},
      {"business", voidedInvoice},
      {"twolines", allowance},
      {"noremark", allowanceCancelNoRemark},
      {"longremark", allowanceCancelLongRemark}};
  const char* const types31[] = {"C0401", "C0401", "C0401", "C0401", "C0501",
                                 "C0701", "D0401", "D0501", "D0501"};
  const char* const types41[] = {"F0401", "F0401", "F0401", "F0401", "F0501",
                                 "F0701", "G0401", "G0501", "G0501"};
  std::vector<DocumentCase> cases;
  for (size_t i = 0; i < std::size(inputs); ++i) {
    cases.push_back({inputs[i].first, MigVersion::V31, types31[i], inputs[i].second});
    cases.push_back({inputs[i].first, MigVersion::V41, types41[i], inputs[i].second});
  }
  return cases;
}

QString schemaOf(const DocumentCase& c) {
  const QString type = QLatin1String(c.typeText);
  return c.version == MigVersion::V31
             ? QStringLiteral(DT_MIG31_DIR "/") + type + QStringLiteral(".xsd")
             : QStringLiteral(DT_MIG41_DIR "/v41/") + type + QStringLiteral(".xsd");
}

QByteArray expectedDocument(const DocumentCase& c) {
  QFile f(QStringLiteral(DT_SOURCE_DIR "/tests/einvoice/expected/%1_%2.xml")
              .arg(QLatin1String(c.typeText), QLatin1String(c.name)));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
  return f.readAll();
}

class MessageDocument : public testing::TestWithParam<DocumentCase> {};

TEST_P(MessageDocument, MatchesTheHandWrittenMessageAndItsSchema) {
  const DocumentCase& c = GetParam();
  const QByteArray produced = c.build(c.version);
  EXPECT_EQ(produced.toStdString(), expectedDocument(c).toStdString());
  const auto result = test::XmlSchemaValidator::validate(schemaOf(c), produced);
  EXPECT_TRUE(result.ok) << result.messages.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Messages, MessageDocument, testing::ValuesIn(documentCases()),
                         [](const testing::TestParamInfo<DocumentCase>& info) {
                           return std::string(info.param.typeText) + "_" + info.param.name;
                         });

}  // namespace
}  // namespace dt::einvoice
