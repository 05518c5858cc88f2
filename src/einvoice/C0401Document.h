#pragma once

#include "einvoice/MessageType.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <vector>

namespace dt::db {
class Rowset;
}

namespace dt::einvoice {

// One row of the C0401 detail selection (p_salstd, or p_salded for a cancelled sale, joined
// with p_items). Field names are the selection's column names.
struct C0401Line {
  QString seq;
  QString merno;
  QString mernm;  // empty when the item master lacks the item
  double qty = 0;
  double price = 0;  // arrives rounded to four decimals
  double total = 0;  // arrives rounded to four decimals
  double heatax = 0;
  double saltax = 0;
  QString saltaxtp;  // tax class of the item master; "2" is tax-free

  // Reads the current row of the detail selection.
  static C0401Line fromRow(const db::Rowset& rows);
};

// One row of the C0401 main selection (P_INVDTL with the sales slip header and the issuing
// store). Field names are the selection's column names; `isVoid` is the column `void`.
struct C0401Record {
  QString stno;
  QString salno;
  QString invno;
  QDateTime saldt;
  QDateTime invdt;  // invoice date and time
  QString bizno;    // buyer's tax identifier (sales slip header); empty for a consumer
  QString radm;     // random number
  double itax = 0;  // tax amount
  double iamt = 0;  // sales amount without tax
  double amt = 0;   // total amount
  double freetax = 0;
  QString CaType;
  QString CaID1;
  QString CaID2;
  QString seller;  // the issuing store's tax identifier
  QString stnm;
  QString custno;
  QString addres;
  QString tel;
  QString fax;
  QString CMCON;  // person in charge
  bool blDon = false;
  QString blPrt;  // "N" when the column is NULL (the selection's isnull)
  QString DonCode;
  bool isVoid = false;
  QString Ikey;

  // Reads the current row of the main selection.
  static C0401Record fromRow(const db::Rowset& rows);
};

// The invoice's TaxType: "9" for tax-free and taxable lines together, "3" for tax-free
// lines only, "1" for taxable lines only, and "1" whatever the lines when the total amount
// as a whole number is 0 or less.
QString c0401TaxType(const std::vector<C0401Line>& lines, double amt);

// The C0401 (F0401 under MIG 4.1) document of one invoice. `eInvType` is the configured
// invoice type, written unchanged. A NULL invoice date raises MigDataError.
QByteArray buildC0401Document(const C0401Record& invoice, const std::vector<C0401Line>& lines,
                              const QString& eInvType, MigVersion version = MigVersion::V31);

}  // namespace dt::einvoice
