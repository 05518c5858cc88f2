#include "einvoice/D0501Document.h"

#include "einvoice/MigDocument.h"
#include "einvoice/MigRow.h"
#include "einvoice/MigValues.h"

namespace dt::einvoice {

D0501Record D0501Record::fromRow(const db::Rowset& rows) {
  const MigRow row(rows);
  D0501Record r;
  r.retno = row.text("retno");
  r.retdt = row.dateTime("retdt");
  r.stno = row.text("stno");
  r.salno = row.text("salno");
  r.invno = row.text("invno");
  r.custno = row.text("custno");
  r.caldt = row.dateTime("caldt");
  r.CalRmk = row.text("CalRmk");
  r.bizno = row.text("bizno");
  r.invstno = row.text("invstno");
  r.saldt = row.dateTime("saldt");
  r.invdt = row.dateTime("invdt");
  r.stnm = row.text("stnm");
  r.seller = row.text("seller");
  r.radm = row.text("radm");
  r.Ikey = row.text("Ikey");
  return r;
}

QByteArray buildD0501Document(const D0501Record& r, MigVersion version) {
  MigDocument doc(MessageType::D0501, version);
  const auto root = doc.root();
  doc.addElement(root, QStringLiteral("CancelAllowanceNumber"), trimValue(r.retno));
  if (version == MigVersion::V41) {
    // MIG 4.1 names the kind of the cancelled allowance.
    doc.addElement(root, QStringLiteral("AllowanceType"), QStringLiteral("2"));
  }
  doc.addElement(root, QStringLiteral("AllowanceDate"),
                 migDate(r.retdt, QStringLiteral("AllowanceDate")));
  doc.addElement(root, QStringLiteral("BuyerId"), buyerIdentifier(r.bizno));
  doc.addElement(root, QStringLiteral("SellerId"), trimValue(r.seller));
  doc.addElement(root, QStringLiteral("CancelDate"),
                 migDate(r.caldt, QStringLiteral("CancelDate")));
  doc.addElement(root, QStringLiteral("CancelTime"),
                 migTime(r.caldt, QStringLiteral("CancelTime")));
  doc.addElement(root, QStringLiteral("CancelReason"), QStringLiteral("折讓作廢"));
  doc.addElement(root, QStringLiteral("Remark"), trimCut(r.CalRmk, 200));
  return doc.toBytes();
}

}  // namespace dt::einvoice
