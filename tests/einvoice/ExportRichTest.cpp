#include "einvoice/ExportFixture.h"
#include "einvoice/MessageExports.h"
#include "support/XmlSchemaValidator.h"

#include <ostream>

// One rich record per message, from the point-of-sale rows through the export run to the
// file, its mark and its log rows, under both MIG versions.
namespace dt::einvoice::test {
namespace {

using Routine = void (*)(state::AppState&, const QString&);

struct RichCase {
  const char* version;   // eMIG
  const char* typeText;  // directory, ssts, status and error texts
  const char* expected;  // expected/<typeText>_<expected>.xml
  const char* task;
  Routine routine;
  void (*setUp)(fixtures::PosFixture& fx);
  const char* markedCount;  // counts 1 once the record is marked, 0 before
};

void PrintTo(const RichCase& c, std::ostream* os) { *os << c.typeText << "_" << c.expected; }

QDateTime at(int month, int day, int h, int m, int s) {
  return QDateTime(QDate(2017, month, day), QTime(h, m, s));
}

// A consumer's invoice with a carrier, lines of both tax classes, a health surcharge and an
// item the item master lacks.
void richInvoice(fixtures::PosFixture& fx) {
  fx.addItem({.merno = QStringLiteral("A001"), .mernm = QStringLiteral("礦泉水")});
  fx.addItem({.merno = QStringLiteral("B001"),
              .mernm = QStringLiteral("米"),
              .saltax = QStringLiteral("2")});
  fx.addItem(
      {.merno = QStringLiteral("C001"), .mernm = QStringLiteral(" 香菸 "), .saltax = QVariant()});
  fx.addSale();
  fx.addSaleLine({.seq = 1, .qty = 5, .price = 20, .total = 100});
  fx.addSaleLine({.seq = 2, .merno = QStringLiteral("B001"), .qty = 2, .price = 25, .total = 50});
  fx.addSaleLine({.seq = 3,
                  .merno = QStringLiteral("C001"),
                  .qty = 1,
                  .price = 125.5,
                  .total = 125.5,
                  .heatax = 1.5});
  fx.addSaleLine(
      {.seq = 4, .merno = QStringLiteral("Z999"), .qty = 0.5, .price = 49, .total = 24.5});
  fx.addInvoice({.invdt = at(2, 3, 14, 5, 9),
                 .itax = 11.9,
                 .iamt = 238.1,
                 .amt = 300,
                 .freetax = 50,
                 .CaType = QStringLiteral("3J0002"),
                 .CaID1 = QStringLiteral(" /ABC+123 "),
                 .blPrt = QStringLiteral("N")});
}

// A cancelled consumer's invoice; the buyer and the time come from the cancelled slip.
void cancelledInvoice(fixtures::PosFixture& fx) {
  fx.addInvoice({.invdt = at(2, 3, 14, 5, 9), .void_ = true});
  fx.addCancellation({.retdt = at(2, 4, 9, 30, 0)});
}

// A void request on a business's invoice: the sales slip names the buyer, the cancelled
// slip's other buyer does not count; the sale date is the message's invoice date.
void voidRequest(fixtures::PosFixture& fx) {
  fx.addSale({.bizno = QStringLiteral("24549210")});
  fx.addCancellation({.bizno = QStringLiteral("11111112")});
  fx.addInvoice({.saldt = at(2, 2, 21, 10, 0),
                 .invdt = at(2, 3, 14, 5, 9),
                 .crtXml = at(2, 3, 9, 0, 0),
                 .ReupDT = at(2, 5, 18, 0, 1)});
}

// Two allowance lines, one taxed (105 with 4.76 tax: 100 and 5) and one tax-free.
void allowance(fixtures::PosFixture& fx) {
  fx.addItem({.merno = QStringLiteral("A001"), .mernm = QStringLiteral("電風扇")});
  fx.addItem({.merno = QStringLiteral("X002"), .mernm = QStringLiteral(" 延長線 ")});
  fx.addInvoice({.invdt = at(2, 3, 14, 5, 9), .crtXml = at(2, 3, 15, 0, 0)});
  fx.addAllowance({.retno = QStringLiteral("SB1234"),
                   .retdt = at(2, 10, 10, 0, 0),
                   .saltax = 4.76,
                   .total = 135});
  fx.addAllowanceLine({.retno = QStringLiteral("SB1234"),
                       .seq = 1,
                       .salseq = 1,
                       .qty = 1,
                       .price = 105,
                       .saltax = 4.76,
                       .total = 105});
  fx.addAllowanceLine({.retno = QStringLiteral("SB1234"),
                       .seq = 2,
                       .salseq = 3,
                       .merno = QStringLiteral("X002"),
                       .qty = 2,
                       .price = 15,
                       .saltax = 0,
                       .total = 30});
}

// A cancelled allowance with a remark that must be escaped and cut to 200 characters.
void cancelledAllowance(fixtures::PosFixture& fx) {
  fx.addInvoice({.invdt = at(2, 3, 14, 5, 9), .crtXml = at(2, 3, 15, 0, 0)});
  fx.addAllowance(
      {.retno = QStringLiteral("SB1235"),
       .retdt = at(2, 10, 10, 0, 0),
       .iscal = true,
       .caldt = at(2, 12, 7, 8, 9),
       .CalRmk = QStringLiteral("  客戶要求 R&D <退回> ") + QStringLiteral("一").repeated(200),
       .crtxml = at(2, 11, 0, 0, 0)});
}

const char* const kC0401Marked = "select count(*) from P_INVDTL where crtXml is not null";
const char* const kC0501Marked = "select count(*) from P_INVDTL where crtXml2 is not null";
const char* const kC0701Marked =
    "select count(*) from P_INVDTL where ReupDT is null and crtXml is null";
const char* const kD0401Marked = "select count(*) from m_retsh where crtxml is not null";
const char* const kD0501Marked = "select count(*) from m_retsh where crtxml2 is not null";

std::vector<RichCase> richCases() {
  std::vector<RichCase> cases;
  for (const char* v : {"3.1", "4.1"}) {
    const bool v41 = QByteArray(v) == "4.1";
    cases.push_back(
        {v, v41 ? "F0401" : "C0401", "run", "INVC0401", exportInvoices, richInvoice, kC0401Marked});
    cases.push_back({v, v41 ? "F0501" : "C0501", "consumer", "INVC0501", exportCancellations,
                     cancelledInvoice, kC0501Marked});
    cases.push_back({v, v41 ? "F0701" : "C0701", "business", "INVC0701", exportVoids, voidRequest,
                     kC0701Marked});
    cases.push_back({v, v41 ? "G0401" : "D0401", "twolines", "INVD0401", exportAllowances,
                     allowance, kD0401Marked});
    cases.push_back({v, v41 ? "G0501" : "D0501", "longremark", "INVD0501",
                     exportAllowanceCancellations, cancelledAllowance, kD0501Marked});
  }
  return cases;
}

QByteArray expectedDocument(const RichCase& c) {
  QFile f(QStringLiteral(DT_SOURCE_DIR "/tests/einvoice/expected/%1_%2.xml")
              .arg(QLatin1String(c.typeText), QLatin1String(c.expected)));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
  return f.readAll();
}

QString schemaOf(const RichCase& c) {
  const QString type = QLatin1String(c.typeText);
  return QByteArray(c.version) == "3.1"
             ? QStringLiteral(DT_MIG31_DIR "/") + type + QStringLiteral(".xsd")
             : QStringLiteral(DT_MIG41_DIR "/v41/") + type + QStringLiteral(".xsd");
}

class RichExport : public ExportTest, public ::testing::WithParamInterface<RichCase> {};

TEST_P(RichExport, WritesTheMessageMarksTheRecordAndLogsIt) {
  const RichCase& c = GetParam();
  const QString type = QLatin1String(c.typeText);
  m_app.settings.eMIG = QLatin1String(c.version);
  addStore();
  c.setUp(m_fx);
  ASSERT_EQ(count(QLatin1String(c.markedCount)), 0);

  c.routine(m_app, QLatin1String(c.task));

  const QString name = QStringLiteral("12345675_AB12345678_0203140509.xml");
  EXPECT_EQ(tree(),
            QStringList({type + QStringLiteral("/"), type + QStringLiteral("/BAK/"),
                         type + QStringLiteral("/SRC/"), type + QStringLiteral("/SRC/") + name}));
  const QByteArray produced = fileBytes(type, name);
  EXPECT_EQ(produced.toStdString(), expectedDocument(c).toStdString());
  const auto valid = dt::test::XmlSchemaValidator::validate(schemaOf(c), produced);
  EXPECT_TRUE(valid.ok) << valid.messages.toStdString();

  EXPECT_EQ(count(QLatin1String(c.markedCount)), 1);
  EXPECT_EQ(invoiceLog(),
            QStringList(QStringLiteral("001|SA0001|AB12345678|%1|%2|1|產檔成功").arg(type, name)));
  EXPECT_TRUE(documentLog().isEmpty());
  EXPECT_EQ(m_status.activities,
            QStringList(QStringLiteral(" 2017/02/03 14:05 %1產檔中..").arg(type)));

  // Marked: a second run finds nothing to do.
  c.routine(m_app, QLatin1String(c.task));
  EXPECT_EQ(srcFiles(type).size(), 1);
  EXPECT_EQ(invoiceLog().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Messages, RichExport, ::testing::ValuesIn(richCases()),
                         [](const ::testing::TestParamInfo<RichCase>& info) {
                           return std::string(info.param.typeText);
                         });

}  // namespace
}  // namespace dt::einvoice::test
