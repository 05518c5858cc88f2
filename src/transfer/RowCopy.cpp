#include "transfer/RowCopy.h"

#include "db/Dataset.h"
#include "db/DbError.h"
#include "db/SqlText.h"

namespace dt::transfer {

void copyRow(const db::Rowset& source, db::Dataset& target, MissingColumn missing) {
  if (target.isEmpty()) {
    target.append();
  } else {
    target.first();
    target.edit();
  }
  for (const QString& column : target.columnNames()) {
    if (!source.hasColumn(column)) {
      if (missing == MissingColumn::Skip) continue;
      target.cancel();
      throw db::DbError(
          QStringLiteral("%1: the local row has no column %2").arg(target.table().name, column));
    }
    target.setValue(column, source.value(column));
  }
  target.post();
}

QString targetSelection(const QString& table, const QStringList& keys, const db::Rowset& source) {
  QStringList terms;
  for (const QString& key : keys) {
    terms << key + QStringLiteral("='") + db::sqlEscape(source.text(key)) + QLatin1Char('\'');
  }
  return QStringLiteral("select * from ") + table + QStringLiteral(" where ") +
         terms.join(QStringLiteral(" and "));
}

}  // namespace dt::transfer
