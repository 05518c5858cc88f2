#pragma once

#include "db/Connection.h"
#include "db/Rowset.h"

#include <QString>

namespace dt::transfer {

// What happens to a target column that the source row does not have.
enum class MissingColumn {
  Error,  // the copy fails: the remote table has a column that the local one lacks
  Skip,   // the target keeps its value (or, on a new row, its default)
};

// Copies the source row under the cursor of `source` into `target`, whose rows were selected
// by the row's key: the first target row is overwritten, or, when there is none, a new row
// is appended. Every target column, in the target's order, gets the typed value of the
// source column of the same name (the first one of that name, so in a join the table
// listed first supplies it); then the row is posted. Errors (DbError) pass to the caller
// and leave nothing posted.
void copyRow(const db::Rowset& source, db::Dataset& target, MissingColumn missing);

// The statement that selects the target row of `source`'s current row on the remote side:
// "select * from <table> where k1='v1' and k2='v2' ...", each key's value read as text
// from the source row and escaped.
QString targetSelection(const QString& table, const QStringList& keys, const db::Rowset& source);

}  // namespace dt::transfer
