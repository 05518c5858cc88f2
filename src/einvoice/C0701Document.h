#pragma once

#include "einvoice/MessageType.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace dt::db {
class Rowset;
}

namespace dt::einvoice {

// One row of the C0701 main selection (an invoice with a void request). Field names are
// the selection's column names.
struct C0701Record {
  QString stno;
  QString salno;
  QString invno;
  QDateTime saldt;  // sale date: the message's InvoiceDate
  QString bizno;    // sales slip header's buyer, else the cancelled-slip header's
  QString seller;
  QDateTime getdt;  // the void request time (ReupDT)
  QString radm;
  QString Ikey;

  static C0701Record fromRow(const db::Rowset& rows);
};

// The C0701 (F0701) document. A NULL sale date or void time raises MigDataError.
QByteArray buildC0701Document(const C0701Record& voidRequest, MigVersion version = MigVersion::V31);

}  // namespace dt::einvoice
