#include "einvoice/C0401Document.h"

#include "einvoice/MigDocument.h"
#include "einvoice/MigRow.h"
#include "einvoice/MigValues.h"

namespace dt::einvoice {

namespace {

using Node = MigDocument::Node;

bool isTaxFree(const C0401Line& line) { return trimValue(line.saltaxtp) == QLatin1String("2"); }

bool hasBuyer(const C0401Record& r) { return !trimValue(r.bizno).isEmpty(); }

// Adds the element only when the trimmed source is not empty.
void addIfPresent(MigDocument& doc, Node parent, const char* name, const QString& source,
                  int maxChars) {
  const QString value = trimCut(source, maxChars);
  if (!value.isEmpty()) doc.addElement(parent, QString::fromLatin1(name), value);
}

void writeSeller(MigDocument& doc, Node main, const C0401Record& r) {
  const Node seller = doc.addGroup(main, QStringLiteral("Seller"));
  doc.addElement(seller, QStringLiteral("Identifier"), trimValue(r.seller));
  doc.addElement(seller, QStringLiteral("Name"), trimCut(r.stnm, 60));
  addIfPresent(doc, seller, "Address", r.addres, 100);
  // A zero invoice has to name who answers for it.
  if (wholeAmount(r.amt) <= 0) {
    addIfPresent(doc, seller, "PersonInCharge", r.CMCON, 30);
    addIfPresent(doc, seller, "TelephoneNumber", r.tel, 26);
    addIfPresent(doc, seller, "FacsimileNumber", r.fax, 26);
  }
}

void writeMain(MigDocument& doc, const C0401Record& r, const QString& eInvType) {
  const Node main = doc.addGroup(doc.root(), QStringLiteral("Main"));
  doc.addElement(main, QStringLiteral("InvoiceNumber"), trimValue(r.invno));
  doc.addElement(main, QStringLiteral("InvoiceDate"),
                 migDate(r.invdt, QStringLiteral("InvoiceDate")));
  doc.addElement(main, QStringLiteral("InvoiceTime"),
                 migTime(r.invdt, QStringLiteral("InvoiceTime")));
  writeSeller(doc, main, r);
  const Node buyer = doc.addGroup(main, QStringLiteral("Buyer"));
  const QString buyerId = buyerIdentifier(r.bizno);
  doc.addElement(buyer, QStringLiteral("Identifier"), buyerId);
  doc.addElement(buyer, QStringLiteral("Name"), buyerId);
  doc.addElement(main, QStringLiteral("InvoiceType"), eInvType);
  doc.addElement(main, QStringLiteral("DonateMark"),
                 r.blDon ? QStringLiteral("1") : QStringLiteral("0"));
  const QString carrierType = trimValue(r.CaType);
  if (!carrierType.isEmpty()) {
    const QString id1 = trimValue(r.CaID1);
    const QString id2 = trimValue(r.CaID2);
    doc.addElement(main, QStringLiteral("CarrierType"), carrierType);
    doc.addElement(main, QStringLiteral("CarrierId1"), id1);
    doc.addElement(main, QStringLiteral("CarrierId2"), id2.isEmpty() ? id1 : id2);
  }
  doc.addElement(main, QStringLiteral("PrintMark"), trimValue(r.blPrt));
  if (r.blDon) doc.addElement(main, QStringLiteral("NPOBAN"), trimValue(r.DonCode));
  doc.addElement(main, QStringLiteral("RandomNumber"), trimValue(r.radm));
}

void writeDetails(MigDocument& doc, const std::vector<C0401Line>& lines, MigVersion version) {
  const Node details = doc.addGroup(doc.root(), QStringLiteral("Details"));
  for (const C0401Line& line : lines) {
    const Node item = doc.addGroup(details, QStringLiteral("ProductItem"));
    doc.addElement(item, QStringLiteral("Description"), trimCut(line.mernm, 256));
    doc.addElement(item, QStringLiteral("Quantity"), decimalText(line.qty));
    doc.addElement(item, QStringLiteral("UnitPrice"), decimalText(line.price));
    if (version == MigVersion::V41) {
      // MIG 4.1 states the tax type of every line.
      doc.addElement(item, QStringLiteral("TaxType"),
                     isTaxFree(line) ? QStringLiteral("3") : QStringLiteral("1"));
    }
    doc.addElement(item, QStringLiteral("Amount"), decimalText(line.total));
    doc.addElement(item, QStringLiteral("SequenceNumber"), trimValue(line.seq));
    if (line.heatax > 0) doc.addElement(item, QStringLiteral("Remark"), QStringLiteral("健康捐"));
  }
}

void writeAmount(MigDocument& doc, const C0401Record& r, const QString& taxType) {
  const Node amount = doc.addGroup(doc.root(), QStringLiteral("Amount"));
  // A business buyer gets the amount without tax and the tax; a consumer the amount with
  // tax and a tax of 0.
  const bool business = hasBuyer(r);
  const qint64 sales = business ? wholeAmount(r.iamt) : wholeAmount(r.iamt) + wholeAmount(r.itax);
  doc.addElement(amount, QStringLiteral("SalesAmount"), QString::number(sales));
  doc.addElement(amount, QStringLiteral("FreeTaxSalesAmount"), wholeAmountText(r.freetax));
  doc.addElement(amount, QStringLiteral("ZeroTaxSalesAmount"), QStringLiteral("0"));
  doc.addElement(amount, QStringLiteral("TaxType"), taxType);
  doc.addElement(amount, QStringLiteral("TaxRate"), QStringLiteral("0.05"));
  doc.addElement(amount, QStringLiteral("TaxAmount"),
                 business ? wholeAmountText(r.itax) : QStringLiteral("0"));
  doc.addElement(amount, QStringLiteral("TotalAmount"), wholeAmountText(r.amt));
}

}  // namespace

C0401Line C0401Line::fromRow(const db::Rowset& rows) {
  const MigRow row(rows);
  C0401Line l;
  l.seq = row.text("seq");
  l.merno = row.text("merno");
  l.mernm = row.text("mernm");
  l.qty = row.amount("qty");
  l.price = row.amount("price");
  l.total = row.amount("total");
  l.heatax = row.amount("heatax");
  l.saltax = row.amount("saltax");
  l.saltaxtp = row.text("saltaxtp");
  return l;
}

C0401Record C0401Record::fromRow(const db::Rowset& rows) {
  const MigRow row(rows);
  C0401Record r;
  r.stno = row.text("stno");
  r.salno = row.text("salno");
  r.invno = row.text("invno");
  r.saldt = row.dateTime("saldt");
  r.invdt = row.dateTime("invdt");
  r.bizno = row.text("bizno");
  r.radm = row.text("radm");
  r.itax = row.amount("itax");
  r.iamt = row.amount("iamt");
  r.amt = row.amount("amt");
  r.freetax = row.amount("freetax");
  r.CaType = row.text("CaType");
  r.CaID1 = row.text("CaID1");
  r.CaID2 = row.text("CaID2");
  r.seller = row.text("seller");
  r.stnm = row.text("stnm");
  r.custno = row.text("custno");
  r.addres = row.text("addres");
  r.tel = row.text("tel");
  r.fax = row.text("fax");
  r.CMCON = row.text("CMCON");
  r.blDon = row.flag("blDon");
  r.blPrt = row.text("blPrt");
  r.DonCode = row.text("DonCode");
  r.isVoid = row.flag("void");
  r.Ikey = row.text("Ikey");
  return r;
}

QString c0401TaxType(const std::vector<C0401Line>& lines, double amt) {
  if (wholeAmount(amt) <= 0) return QStringLiteral("1");
  bool taxFree = false;
  bool taxable = false;
  for (const C0401Line& line : lines) (isTaxFree(line) ? taxFree : taxable) = true;
  if (taxFree && taxable) return QStringLiteral("9");
  return taxFree ? QStringLiteral("3") : QStringLiteral("1");
}

QByteArray buildC0401Document(const C0401Record& invoice, const std::vector<C0401Line>& lines,
                              const QString& eInvType, MigVersion version) {
  MigDocument doc(MessageType::C0401, version);
  writeMain(doc, invoice, eInvType);
  writeDetails(doc, lines, version);
  writeAmount(doc, invoice, c0401TaxType(lines, invoice.amt));
  return doc.toBytes();
}

}  // namespace dt::einvoice
