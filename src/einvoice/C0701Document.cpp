#include "einvoice/C0701Document.h"

#include "einvoice/MigDocument.h"
#include "einvoice/MigRow.h"
#include "einvoice/MigValues.h"

namespace dt::einvoice {

C0701Record C0701Record::fromRow(const db::Rowset& rows) {
  const MigRow row(rows);
  C0701Record r;
  r.stno = row.text("stno");
  r.salno = row.text("salno");
  r.invno = row.text("invno");
  r.saldt = row.dateTime("saldt");
  r.bizno = row.text("bizno");
  r.seller = row.text("seller");
  r.getdt = row.dateTime("getdt");
  r.radm = row.text("radm");
  r.Ikey = row.text("Ikey");
  return r;
}

QByteArray buildC0701Document(const C0701Record& r, MigVersion version) {
  MigDocument doc(MessageType::C0701, version);
  const auto root = doc.root();
  doc.addElement(root, QStringLiteral("VoidInvoiceNumber"), trimValue(r.invno));
  doc.addElement(root, QStringLiteral("InvoiceDate"),
                 migDate(r.saldt, QStringLiteral("InvoiceDate")));
  doc.addElement(root, QStringLiteral("BuyerId"), buyerIdentifier(r.bizno));
  doc.addElement(root, QStringLiteral("SellerId"), trimValue(r.seller));
  doc.addElement(root, QStringLiteral("VoidDate"), migDate(r.getdt, QStringLiteral("VoidDate")));
  doc.addElement(root, QStringLiteral("VoidTime"), migTime(r.getdt, QStringLiteral("VoidTime")));
  doc.addElement(root, QStringLiteral("VoidReason"), QStringLiteral("註銷"));
  return doc.toBytes();
}

}  // namespace dt::einvoice
