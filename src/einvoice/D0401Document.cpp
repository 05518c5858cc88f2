#include "einvoice/D0401Document.h"

#include "einvoice/MigDocument.h"
#include "einvoice/MigRow.h"
#include "einvoice/MigValues.h"

namespace dt::einvoice {

namespace {

using Node = MigDocument::Node;

void writeMain(MigDocument& doc, const D0401Record& r) {
  const Node main = doc.addGroup(doc.root(), QStringLiteral("Main"));
  doc.addElement(main, QStringLiteral("AllowanceNumber"), trimValue(r.retno));
  doc.addElement(main, QStringLiteral("AllowanceDate"),
                 migDate(r.retdt, QStringLiteral("AllowanceDate")));
  const Node seller = doc.addGroup(main, QStringLiteral("Seller"));
  doc.addElement(seller, QStringLiteral("Identifier"), trimValue(r.seller));
  doc.addElement(seller, QStringLiteral("Name"), trimCut(r.stnm, 60));
  const QString address = trimCut(r.addres, 100);
  if (!address.isEmpty()) doc.addElement(seller, QStringLiteral("Address"), address);
  const Node buyer = doc.addGroup(main, QStringLiteral("Buyer"));
  const QString buyerId = buyerIdentifier(r.bizno);
  doc.addElement(buyer, QStringLiteral("Identifier"), buyerId);
  doc.addElement(buyer, QStringLiteral("Name"), buyerId);
  doc.addElement(main, QStringLiteral("AllowanceType"), QStringLiteral("2"));
}

void writeItem(MigDocument& doc, Node details, const D0401Record& r, const D0401Line& line) {
  const Node item = doc.addGroup(details, QStringLiteral("ProductItem"));
  doc.addElement(item, QStringLiteral("OriginalInvoiceDate"),
                 migDate(r.invdt, QStringLiteral("OriginalInvoiceDate")));
  // The invoice number goes out as the header row holds it.
  doc.addElement(item, QStringLiteral("OriginalInvoiceNumber"), r.invno);
  doc.addElement(item, QStringLiteral("OriginalSequenceNumber"), decimalText(line.salseq));
  doc.addElement(item, QStringLiteral("OriginalDescription"), trimCut(line.mernm, 256));
  doc.addElement(item, QStringLiteral("Quantity"), decimalText(line.qty));
  doc.addElement(item, QStringLiteral("UnitPrice"), decimalText(line.price));
  doc.addElement(item, QStringLiteral("Amount"), decimalText(line.acamt));
  doc.addElement(item, QStringLiteral("Tax"), decimalText(line.saltax));
  doc.addElement(item, QStringLiteral("AllowanceSequenceNumber"), trimValue(line.seq));
  doc.addElement(item, QStringLiteral("TaxType"),
                 line.saltax != 0 ? QStringLiteral("1") : QStringLiteral("3"));
}

}  // namespace

D0401Line D0401Line::fromRow(const db::Rowset& rows) {
  const MigRow row(rows);
  D0401Line l;
  l.stno = row.text("stno");
  l.salno = row.text("salno");
  l.invno = row.text("invno");
  l.seq = row.text("seq");
  l.salseq = row.amount("salseq");
  l.merno = row.text("merno");
  l.qty = row.amount("qty");
  l.price = row.amount("price");
  l.acamt = row.amount("acamt");
  l.saltax = row.amount("saltax");
  l.total = row.amount("total");
  l.mernm = row.text("mernm");
  return l;
}

D0401Record D0401Record::fromRow(const db::Rowset& rows) {
  const MigRow row(rows);
  D0401Record r;
  r.retno = row.text("retno");
  r.retdt = row.dateTime("retdt");
  r.stno = row.text("stno");
  r.salno = row.text("salno");
  r.invno = row.text("invno");
  r.custno = row.text("custno");
  r.acamt = row.amount("acamt");
  r.saltax = row.amount("saltax");
  r.total = row.amount("total");
  r.bizno = row.text("bizno");
  r.invstno = row.text("invstno");
  r.saldt = row.dateTime("saldt");
  r.invdt = row.dateTime("invdt");
  r.stnm = row.text("stnm");
  r.seller = row.text("seller");
  r.addres = row.text("addres");
  r.radm = row.text("radm");
  r.Ikey = row.text("Ikey");
  return r;
}

QByteArray buildD0401Document(const D0401Record& allowance, const std::vector<D0401Line>& lines,
                              MigVersion version) {
  MigDocument doc(MessageType::D0401, version);
  writeMain(doc, allowance);
  const Node details = doc.addGroup(doc.root(), QStringLiteral("Details"));
  for (const D0401Line& line : lines) writeItem(doc, details, allowance, line);
  // The totals are the header's own, not the sum of the lines.
  const Node amount = doc.addGroup(doc.root(), QStringLiteral("Amount"));
  doc.addElement(amount, QStringLiteral("TaxAmount"), decimalText(allowance.saltax));
  doc.addElement(amount, QStringLiteral("TotalAmount"), decimalText(allowance.acamt));
  return doc.toBytes();
}

}  // namespace dt::einvoice
