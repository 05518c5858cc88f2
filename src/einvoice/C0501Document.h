#pragma once

#include "einvoice/MessageType.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace dt::db {
class Rowset;
}

namespace dt::einvoice {

// One row of the C0501 main selection (a cancelled invoice with the cancelled-slip header
// and the issuing store). Field names are the selection's column names.
struct C0501Record {
  QString stno;
  QString salno;
  QString invno;
  QDateTime saldt;
  QDateTime invdt;
  QDateTime retdt;  // time of the cancellation (cancelled-slip header)
  QString bizno;    // buyer (cancelled-slip header); empty for a consumer
  QString seller;
  QString radm;
  QString Ikey;

  static C0501Record fromRow(const db::Rowset& rows);
};

// The C0501 (F0501) document. A NULL invoice date or cancellation time raises MigDataError.
QByteArray buildC0501Document(const C0501Record& cancel, MigVersion version = MigVersion::V31);

}  // namespace dt::einvoice
