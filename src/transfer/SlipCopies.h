#pragma once

#include "transfer/RowCopy.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace dt::transfer {

// One table of a sales slip as the transfer copies it.
struct SlipCopy {
  QString table;          // the same name on both sides
  QString source;         // the local selection of the slip's rows
  QStringList keys;       // the columns that find a row on the remote side
  MissingColumn missing;  // a remote column that the local row lacks
  bool logsSheet;         // each copied row is a slip header for the document log
};

// The copies of slip `salno` of store `stno`, in the order they run: the confirmed header,
// its lines, its second-table lines (only `withSalstd2`), its invoice rows and its payment
// rows. Both values are put into the statements escaped, not trimmed.
std::vector<SlipCopy> slipCopies(const QString& stno, const QString& salno, bool withSalstd2);

}  // namespace dt::transfer
