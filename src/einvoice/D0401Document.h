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

// One row of the D0401 line selection (m_retsd with p_items). `saltax` is the line's tax
// rounded by the database and `acamt` the line's amount without that tax.
struct D0401Line {
  QString stno;
  QString salno;
  QString invno;
  QString seq;        // the allowance's own line number
  double salseq = 0;  // line number on the allowed sale
  QString merno;
  double qty = 0;
  double price = 0;
  double acamt = 0;
  double saltax = 0;
  double total = 0;
  QString mernm;

  static D0401Line fromRow(const db::Rowset& rows);
};

// One row of the D0401 main selection (m_retsh with the allowed invoice and the store that
// issued it). `saltax` and `acamt` are the header's rounded tax and amount without tax.
struct D0401Record {
  QString retno;
  QDateTime retdt;
  QString stno;
  QString salno;
  QString invno;  // the allowed invoice
  QString custno;
  double acamt = 0;
  double saltax = 0;
  double total = 0;
  QString bizno;  // the allowance document's buyer; empty for a consumer
  QString invstno;
  QDateTime saldt;
  QDateTime invdt;  // the allowed invoice's date
  QString stnm;
  QString seller;
  QString addres;
  QString radm;
  QString Ikey;

  static D0401Record fromRow(const db::Rowset& rows);
};

// The D0401 (G0401) document. A NULL allowance or invoice date raises MigDataError.
QByteArray buildD0401Document(const D0401Record& allowance, const std::vector<D0401Line>& lines,
                              MigVersion version = MigVersion::V31);

}  // namespace dt::einvoice
