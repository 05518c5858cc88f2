#include "demo/DemoSales.h"

#include "db/RowInsert.h"
#include "demo/DemoCalendar.h"
#include "demo/DemoItems.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace dt::demo {

namespace {

const QStringList kCompanies = {QStringLiteral("53212539"), QStringLiteral("22099131"),
                                QStringLiteral("04595257"), QStringLiteral("86517384"),
                                QStringLiteral("28682266"), QStringLiteral("97176270")};
const QStringList kDonees = {QStringLiteral("919"), QStringLiteral("5875"), QStringLiteral("8585"),
                             QStringLiteral("25885"), QStringLiteral("7000")};
const QString kBarcodeChars = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ+-.");

double round2(double v) { return std::round(v * 100.0) / 100.0; }

// The tax contained in a tax-inclusive amount at 5 %.
double taxIn(double total) { return round2(total - total / 1.05); }

QString clerkOf(int index) {
  return index % 3 == 0 ? QStringLiteral("admin") : QStringLiteral("clerk");
}

QDateTime lastMomentOf(const QDateTime& moment) { return DemoCalendar::lastMomentOf(moment); }

QString documentDay(const QDateTime& moment) {
  return moment.date().toString(QStringLiteral("yyMMdd"));
}

}  // namespace

struct DemoSales::Line {
  int seq = 0;
  const ItemDef* item = nullptr;
  double qty = 0;
  double total = 0;
  double heatax = 0;
  double saltax = 0;  // the tax contained in the line
};

struct DemoSales::Sale {
  int index = 0;
  Special special = Special::None;
  DemoFlaw flaw = DemoFlaw::None;
  QString salno;
  QString invno;
  QString radm;
  QDateTime time;
  QVariant bizno;
  QVariant custno;
  QVariant caType;
  QVariant caId1;
  QVariant caId2;
  QVariant donCode;
  bool donated = false;
  QString printMark = QStringLiteral("Y");
  QString payType = QStringLiteral("01");
  std::vector<Line> lines;
  double taxable = 0;  // tax-inclusive amount of the taxable lines
  double taxFree = 0;

  double amount() const { return taxable + taxFree; }
};

DemoSales::DemoSales(db::Connection& db, DemoStoreInfo store, QDate lastDay, quint32 seed,
                     einvoice::InvoiceKeySettings keys)
    : m_db(db),
      m_store(std::move(store)),
      m_lastDay(lastDay),
      m_random(seed),
      m_keys(std::move(keys)) {}

bool DemoSales::isCancelled(Special special) {
  return special == Special::Cancelled || special == Special::BadKeyCancelled;
}

bool DemoSales::hasBadKey(Special special) {
  return special == Special::BadKey || special == Special::BadKeyCancelled;
}

QString DemoSales::invoiceNumber(int index) { return QStringLiteral("QM%1").arg(30150001 + index); }

void DemoSales::addMasterData() {
  db::insertRow(m_db, QStringLiteral("p_store"),
                {{"stno", m_store.stno},
                 {"stnm", QStringLiteral("示範便利商店 南京東路門市")},
                 {"bizno", QStringLiteral("24549210")},
                 {"addres", QStringLiteral("台北市中山區南京東路二段100號")},
                 {"tel", QStringLiteral("02-25071234")},
                 {"fax", QStringLiteral("02-25071235")},
                 {"CMCON", QStringLiteral("陳美玲")}});
  for (const ItemDef& item : kItems) {
    db::insertRow(m_db, QStringLiteral("p_items"),
                  {{"merno", QString::fromLatin1(item.merno)},
                   {"mernm", QString::fromUtf8(item.name)},
                   {"saltax", item.taxFree ? QStringLiteral("2") : QStringLiteral("1")},
                   {"price", item.price}});
  }
  db::insertRow(m_db, QStringLiteral("m_sysusr"),
                {{"suser", QStringLiteral("admin")},
                 {"spasd", QStringLiteral("1234")},
                 {"ssecu", QStringLiteral("1")},
                 {"susrnm", QStringLiteral("店長")}});
  db::insertRow(m_db, QStringLiteral("m_sysusr"),
                {{"suser", QStringLiteral("clerk")},
                 {"spasd", QStringLiteral("5678")},
                 {"ssecu", QStringLiteral("2")},
                 {"susrnm", QStringLiteral("店員")}});
}

DemoCounts DemoSales::addDays() {
  DemoCounts counts;
  const std::vector<Special> specials = pickSpecials();
  std::vector<Sale> sales;
  sales.reserve(kInvoices);
  db::Transaction transaction(m_db);
  int allowance = 0;
  for (int i = 0; i < kInvoices; ++i) {
    sales.push_back(makeSale(i, specials[static_cast<size_t>(i)]));
    const Sale& sale = sales.back();
    writeSale(sale, counts);
    if (sale.special == Special::Allowance) {
      ++allowance;
      writeAllowance(sale, allowance, allowance <= kAllowanceCancels);
    }
  }
  writeOtherReturns(sales);
  transaction.commit();
  counts.allowances = kAllowances;
  counts.allowanceCancels = kAllowanceCancels;
  counts.otherReturns = kOtherReturns;
  return counts;
}

// Which sales get a special fate: the two refused ones first, the others spread over the
// days by a seeded shuffle of the ordinary sales. The rule breakers at the end keep none.
std::vector<DemoSales::Special> DemoSales::pickSpecials() {
  std::vector<int> order;
  for (int i = kRefusedSales; i < kFirstFlawed; ++i) order.push_back(i);
  for (size_t i = order.size() - 1; i > 0; --i) {
    std::swap(order[i], order[m_random.bounded(static_cast<quint32>(i + 1))]);
  }
  const std::pair<Special, int> plan[] = {{Special::Cancelled, kCancelled - 1},
                                          {Special::VoidRequest, kVoidRequests},
                                          {Special::Allowance, kAllowances},
                                          {Special::ZeroTotal, 1}};
  std::vector<Special> specials(kInvoices, Special::None);
  specials[kPastDeadlineSale] = Special::BadKey;
  specials[kNearDeadlineSale] = Special::BadKeyCancelled;
  size_t next = 0;
  for (const auto& [special, number] : plan) {
    for (int n = 0; n < number; ++n) specials[static_cast<size_t>(order[next++])] = special;
  }
  return specials;
}

DemoSales::Sale DemoSales::makeSale(int index, Special special) {
  Sale sale;
  sale.index = index;
  sale.special = special;
  sale.time = saleTime(index);
  sale.salno = documentDay(sale.time) + m_store.macid +
               QStringLiteral("%1").arg(index + 1, 4, 10, QLatin1Char('0'));
  sale.invno = invoiceNumber(index);
  sale.radm = QStringLiteral("%1").arg(m_random.bounded(10000), 4, 10, QLatin1Char('0'));
  if (index >= kFirstFlawed) sale.flaw = kDemoFlaws[index - kFirstFlawed].flaw;
  sale.lines = makeLines(special == Special::ZeroTotal);
  if (sale.flaw == DemoFlaw::LineAmountOff) {
    Line& line = sale.lines.front();
    line.total += 10;  // a price typed over at the till, the unit price left as it was
    line.saltax = line.item->taxFree ? 0 : taxIn(line.total);
  }
  for (const Line& line : sale.lines)
    (line.item->taxFree ? sale.taxFree : sale.taxable) += line.total;
  chooseBuyer(sale);
  applyFlaw(sale);
  static const QStringList payTypes = {QStringLiteral("01"), QStringLiteral("01"),
                                       QStringLiteral("02"), QStringLiteral("03")};
  sale.payType = pick(payTypes);
  return sale;
}

QDateTime DemoSales::saleTime(int index) {
  const DemoCalendar calendar(m_lastDay);
  if (index == kPastDeadlineSale) return calendar.pastDeadlineSale();
  if (index == kNearDeadlineSale) return calendar.nearDeadlineSale();
  const int ordinary = kInvoices - kRefusedSales;
  return calendar.ordinarySale(index - kRefusedSales, ordinary,
                               m_random.bounded(DemoCalendar::shareSeconds(ordinary)));
}

std::vector<DemoSales::Line> DemoSales::makeLines(bool zeroTotal) {
  std::vector<Line> lines;
  if (zeroTotal) {
    lines.push_back({1, &kItems[kItemCount - 1], 1, 0, 0, 0});
    return lines;
  }
  const int count = 1 + m_random.bounded(4);
  for (int seq = 1; seq <= count; ++seq) {
    Line line;
    line.seq = seq;
    line.item = &kItems[m_random.bounded(kItemCount - 1)];
    line.qty = line.item->weighed ? m_random.bounded(300, 1500) / 1000.0
                                  : 1 + m_random.bounded(line.item->price > 100 ? 1 : 3);
    line.total = std::round(line.qty * line.item->price);
    line.heatax = line.qty * line.item->heatax;
    line.saltax = line.item->taxFree ? 0 : taxIn(line.total);
    lines.push_back(line);
  }
  return lines;
}

// About one sale in six goes to a business; of the consumers some keep their invoice on a
// carrier, some donate it, the others take it printed. The refused sales go to consumers,
// whose deadline is the short one.
void DemoSales::chooseBuyer(Sale& sale) {
  const bool consumer = sale.special == Special::ZeroTotal || sale.special == Special::BadKey ||
                        sale.special == Special::BadKeyCancelled;
  if (!consumer && m_random.bounded(100) < 17) {
    const int company = m_random.bounded(static_cast<int>(kCompanies.size()));
    sale.bizno = kCompanies.at(company);
    sale.custno = QStringLiteral("C%1").arg(company + 1, 4, 10, QLatin1Char('0'));
    return;
  }
  const int r = m_random.bounded(100);
  if (r < 30) {
    QString code = QStringLiteral("/");
    for (int i = 0; i < 7; ++i)
      code += kBarcodeChars.at(m_random.bounded(static_cast<int>(kBarcodeChars.size())));
    sale.caType = QStringLiteral("3J0002");
    sale.caId1 = code;
    if (r % 2 == 0) sale.caId2 = code;  // the other half leaves CaID2 empty
    sale.printMark = QStringLiteral("N");
  } else if (r < 36) {
    QString id = QStringLiteral("TP");
    for (int i = 0; i < 14; ++i) id += QChar(u'0' + m_random.bounded(10));
    sale.caType = QStringLiteral("CQ0001");
    sale.caId1 = id;
    sale.printMark = QStringLiteral("N");
  } else if (r < 46) {
    sale.donated = true;
    sale.donCode = pick(kDonees);
    sale.printMark = QStringLiteral("N");
  }
}

// A rule breaker's buyer and carrier, over what chooseBuyer made of it: a printed invoice
// to a consumer unless its rule needs otherwise.
void DemoSales::applyFlaw(Sale& sale) {
  if (sale.flaw == DemoFlaw::None) return;
  for (QVariant* field :
       {&sale.bizno, &sale.custno, &sale.caType, &sale.caId1, &sale.caId2, &sale.donCode}) {
    *field = QVariant();
  }
  sale.donated = false;
  sale.printMark = QStringLiteral("Y");
  if (sale.flaw == DemoFlaw::BadBuyerId) {
    sale.bizno = QStringLiteral("53212538");
    sale.custno = QStringLiteral("C0007");
  } else if (sale.flaw == DemoFlaw::PrintedWithCarrier) {
    sale.caType = QStringLiteral("3J0002");
    sale.caId1 = QStringLiteral("/ABC+123");
  } else if (sale.flaw == DemoFlaw::BadMobileBarcode) {
    sale.caType = QStringLiteral("3J0002");
    sale.caId1 = QStringLiteral("/abc1234");
    sale.printMark = QStringLiteral("N");
  }
}

void DemoSales::writeSale(const Sale& sale, DemoCounts& counts) {
  db::insertRow(m_db, QStringLiteral("p_salsth"),
                {{"stno", m_store.stno},
                 {"salno", sale.salno},
                 {"macid", m_store.macid},
                 {"saltm", sale.time},
                 {"bizno", sale.bizno},
                 {"custno", sale.custno},
                 {"confm2", true},
                 {"invno", sale.invno},
                 {"ordno", QVariant()},
                 {"recstk", QStringLiteral("S1")},
                 {"subam", sale.amount()},
                 {"usrid", clerkOf(sale.index)}});
  // A cancelled slip keeps its lines in the table of cancelled lines only.
  const QString lineTable =
      isCancelled(sale.special) ? QStringLiteral("p_salded") : QStringLiteral("p_salstd");
  for (const Line& line : sale.lines) {
    db::insertRow(m_db, lineTable,
                  {{"stno", m_store.stno},
                   {"salno", sale.salno},
                   {"macid", m_store.macid},
                   {"seq", line.seq},
                   {"merno", QString::fromLatin1(line.item->merno)},
                   {"qty", line.qty},
                   {"price", line.item->price},
                   {"total", line.total},
                   {"heatax", line.heatax},
                   {"saltax", line.saltax},
                   {"remark", QVariant()},
                   {"usrid", clerkOf(sale.index)}});
  }
  db::insertRow(m_db, QStringLiteral("p_paydtl"),
                {{"stno", m_store.stno},
                 {"salno", sale.salno},
                 {"seq", 1},
                 {"paytp", sale.payType},
                 {"amt", sale.amount()},
                 {"usrid", clerkOf(sale.index)}});
  writeInvoice(sale);
  if (isCancelled(sale.special)) writeCancellation(sale);
  count(sale, counts);
}

void DemoSales::writeInvoice(const Sale& sale) {
  const double iamt = std::round(sale.taxable / 1.05);
  // The broken keys of the refused sales: made from another random number, as a till with a
  // wrong clock or a damaged record would leave it.
  const QString keyText =
      hasBadKey(sale.special)
          ? sale.invno +
                QStringLiteral("%1").arg((sale.radm.toInt() + 1) % 10000, 4, 10, QLatin1Char('0'))
          : sale.invno + sale.radm;
  const QDateTime voidAt = std::min(sale.time.addSecs(5400), lastMomentOf(sale.time));
  db::insertRow(m_db, QStringLiteral("P_INVDTL"),
                {{"stno", m_store.stno},
                 {"salno", sale.salno},
                 {"serial", 1},
                 {"invno", sale.invno},
                 {"saldt", sale.time},
                 {"invdt", sale.time},
                 {"RADM", sale.radm},
                 {"ikey", einvoice::encryptInvoiceKey(keyText, m_keys)},
                 {"invstno", m_store.stno},
                 {"itax", sale.taxable - iamt},
                 {"iamt", iamt},
                 {"amt", sale.amount()},
                 {"freetax", sale.taxFree},
                 {"CaType", sale.caType},
                 {"CaID1", sale.caId1},
                 {"CaID2", sale.caId2},
                 {"blDon", sale.donated},
                 {"blPrt", sale.printMark},
                 {"DonCode", sale.donCode},
                 {"void", isCancelled(sale.special)},
                 {"crtXml", QVariant()},
                 {"crtXml2", QVariant()},
                 {"ReupDT", sale.special == Special::VoidRequest ? QVariant(voidAt) : QVariant()}});
}

void DemoSales::writeCancellation(const Sale& sale) {
  db::insertRow(m_db, QStringLiteral("p_saldeh"),
                {{"stno", m_store.stno},
                 {"salno", sale.salno},
                 {"macid", m_store.macid},
                 {"retdt", std::min(sale.time.addSecs(600 + m_random.bounded(3000)),
                                    lastMomentOf(sale.time))},
                 {"bizno", sale.bizno},
                 {"usrid", QStringLiteral("admin")}});
}

// An allowance on one or two lines of the sale: one piece back (the whole weight of a
// weighed line), the tax it contains, and for the first few a cancellation later on.
void DemoSales::writeAllowance(const Sale& sale, int number, bool cancelled) {
  const QString retno = QStringLiteral("R") + documentDay(sale.time) +
                        QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
  const QDateTime retdt =
      std::min(sale.time.addSecs(1800 + m_random.bounded(3600)), lastMomentOf(sale.time));
  double total = 0;
  double tax = 0;
  const size_t lines = std::min<size_t>(sale.lines.size(), 2);
  for (size_t i = 0; i < lines; ++i) {
    const Line& line = sale.lines[i];
    const double qty = line.item->weighed ? line.qty : 1;
    const double lineTotal = line.item->weighed ? line.total : line.item->price;
    const double lineTax = line.item->taxFree ? 0 : taxIn(lineTotal);
    total += lineTotal;
    tax += lineTax;
    writeReturnLine({retno, static_cast<int>(i) + 1, retdt}, sale, line, qty, lineTotal, lineTax);
  }
  const QVariant caldt =
      cancelled ? QVariant(std::min(retdt.addSecs(1200), lastMomentOf(retdt))) : QVariant();
  db::insertRow(m_db, QStringLiteral("m_retsh"),
                {{"retno", retno},
                 {"retdt", retdt},
                 {"retp", 1},
                 {"dctp", QStringLiteral("2")},
                 {"stno", m_store.stno},
                 {"salno", sale.salno},
                 {"ordno", QVariant()},
                 {"invno", sale.invno},
                 {"custno", sale.custno},
                 {"bizno", sale.bizno},
                 {"retstk", QStringLiteral("S1")},
                 {"subam", total},
                 {"acamt", total - round2(tax)},
                 {"saltax", round2(tax)},
                 {"total", total},
                 {"toamt", total},
                 {"confm", true},
                 {"confm2", true},
                 {"iscal", cancelled},
                 {"caldt", caldt},
                 {"CalRmk", cancelled ? QVariant(QStringLiteral("顧客取消折讓")) : QVariant()},
                 {"crtxml", QVariant()},
                 {"crtxml2", QVariant()},
                 {"usrid", QStringLiteral("admin")},
                 {"entdt", retdt}});
}

// One line of a return or allowance document: `qty` of the sale's line, worth `total` with
// `tax` in it.
void DemoSales::writeReturnLine(const ReturnLineRef& ref, const Sale& sale, const Line& line,
                                double qty, double total, double tax) {
  db::insertRow(m_db, QStringLiteral("m_retsd"),
                {{"retno", ref.retno},
                 {"seq", ref.seq},
                 {"stno", m_store.stno},
                 {"macid", m_store.macid},
                 {"salno", sale.salno},
                 {"invno", sale.invno},
                 {"salseq", line.seq},
                 {"merno", QString::fromLatin1(line.item->merno)},
                 {"NOQTY", qty},
                 {"qty", qty},
                 {"price", line.item->price},
                 {"acamt", total - tax},
                 {"saltax", tax},
                 {"total", total},
                 {"remark", QVariant()},
                 {"usrid", QStringLiteral("admin")},
                 {"entdt", ref.entdt}});
}

// Two goods returns and one allowance the manager has not confirmed yet: documents of the
// same table that no export takes.
void DemoSales::writeOtherReturns(const std::vector<Sale>& sales) {
  int made = 0;
  for (const Sale& sale : sales) {
    if (made == kOtherReturns) break;
    if (sale.special != Special::None || sale.lines.front().item->weighed) continue;
    ++made;
    const Line& line = sale.lines.front();
    const bool allowance = made == kOtherReturns;
    const QString retno =
        QStringLiteral("R") + documentDay(sale.time) + QStringLiteral("%1").arg(900 + made);
    const QDateTime retdt = std::min(sale.time.addSecs(3600), lastMomentOf(sale.time));
    const double tax = line.item->taxFree ? 0 : taxIn(line.item->price);
    writeReturnLine({retno, 1, retdt}, sale, line, 1, line.item->price, tax);
    db::insertRow(m_db, QStringLiteral("m_retsh"),
                  {{"retno", retno},
                   {"retdt", retdt},
                   {"retp", 1},
                   {"dctp", allowance ? QStringLiteral("2") : QStringLiteral("1")},
                   {"stno", m_store.stno},
                   {"salno", sale.salno},
                   {"invno", sale.invno},
                   {"custno", sale.custno},
                   {"bizno", sale.bizno},
                   {"retstk", QStringLiteral("S1")},
                   {"subam", line.item->price},
                   {"acamt", line.item->price - tax},
                   {"saltax", tax},
                   {"total", line.item->price},
                   {"toamt", line.item->price},
                   {"confm", true},
                   {"confm2", !allowance},
                   {"iscal", false},
                   {"usrid", QStringLiteral("admin")},
                   {"entdt", retdt}});
  }
}

void DemoSales::count(const Sale& sale, DemoCounts& c) const {
  ++c.invoices;
  c.saleLines += static_cast<int>(sale.lines.size());
  if (sale.bizno.isNull()) {
    ++c.consumer;
  } else {
    ++c.business;
  }
  if (!sale.caType.isNull()) ++c.carrier;
  if (sale.donated) ++c.donated;
  const bool anyFree = std::any_of(sale.lines.begin(), sale.lines.end(),
                                   [](const Line& l) { return l.item->taxFree; });
  const bool anyTaxable = std::any_of(sale.lines.begin(), sale.lines.end(),
                                      [](const Line& l) { return !l.item->taxFree; });
  if (anyFree && anyTaxable) ++c.mixedTax;
  if (anyFree && !anyTaxable) ++c.taxFreeOnly;
  if (sale.amount() == 0) ++c.zeroTotal;
  if (isCancelled(sale.special)) ++c.cancelled;
  if (sale.special == Special::VoidRequest) ++c.voidRequests;
  if (hasBadKey(sale.special)) ++c.badKeys;
  if (sale.flaw != DemoFlaw::None) {
    c.flawed.push_back({sale.invno, &kDemoFlaws[sale.index - kFirstFlawed]});
  }
}

QString DemoSales::pick(const QStringList& list) {
  return list.at(m_random.bounded(static_cast<int>(list.size())));
}

}  // namespace dt::demo
