#pragma once

#include "einvoice/MessageType.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace dt::db {
class Rowset;
}

namespace dt::einvoice {

// One row of the D0501 main selection (a cancelled allowance with its invoice and store).
// Field names are the selection's column names.
struct D0501Record {
  QString retno;
  QDateTime retdt;
  QString stno;
  QString salno;
  QString invno;
  QString custno;
  QDateTime caldt;  // time of the allowance's cancellation
  QString CalRmk;
  QString bizno;
  QString invstno;
  QDateTime saldt;
  QDateTime invdt;
  QString stnm;
  QString seller;
  QString radm;
  QString Ikey;

  static D0501Record fromRow(const db::Rowset& rows);
};

// The D0501 (G0501) document. A NULL allowance date or cancellation time raises
// MigDataError.
QByteArray buildD0501Document(const D0501Record& cancel, MigVersion version = MigVersion::V31);

}  // namespace dt::einvoice
