#include "einvoice/C0501Document.h"

#include "einvoice/MigDocument.h"
#include "einvoice/MigRow.h"
#include "einvoice/MigValues.h"

namespace dt::einvoice {

C0501Record C0501Record::fromRow(const db::Rowset& rows) {
  const MigRow row(rows);
  C0501Record r;
  r.stno = row.text("stno");
  r.salno = row.text("salno");
  r.invno = row.text("invno");
  r.saldt = row.dateTime("saldt");
  r.invdt = row.dateTime("invdt");
  r.retdt = row.dateTime("retdt");
  r.bizno = row.text("bizno");
  r.seller = row.text("seller");
  r.radm = row.text("radm");
  r.Ikey = row.text("Ikey");
  return r;
}

QByteArray buildC0501Document(const C0501Record& r, MigVersion version) {
  MigDocument doc(MessageType::C0501, version);
  const auto root = doc.root();
  doc.addElement(root, QStringLiteral("CancelInvoiceNumber"), trimValue(r.invno));
  doc.addElement(root, QStringLiteral("InvoiceDate"),
                 migDate(r.invdt, QStringLiteral("InvoiceDate")));
  doc.addElement(root, QStringLiteral("BuyerId"), buyerIdentifier(r.bizno));
  doc.addElement(root, QStringLiteral("SellerId"), trimValue(r.seller));
  doc.addElement(root, QStringLiteral("CancelDate"),
                 migDate(r.retdt, QStringLiteral("CancelDate")));
  doc.addElement(root, QStringLiteral("CancelTime"),
                 migTime(r.retdt, QStringLiteral("CancelTime")));
  doc.addElement(root, QStringLiteral("CancelReason"), QStringLiteral("作廢"));
  return doc.toBytes();
}

}  // namespace dt::einvoice
