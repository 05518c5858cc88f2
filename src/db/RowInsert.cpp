#include "db/RowInsert.h"

#include <QStringList>

namespace dt::db {

void insertRow(Connection& db, const QString& table, const std::vector<ColumnValue>& values) {
  QStringList names;
  QStringList markers;
  QVariantList params;
  for (const auto& [name, value] : values) {
    names << name;
    markers << QStringLiteral("?");
    params << value;
  }
  db.execute(QStringLiteral("insert into %1 (%2) values (%3)")
                 .arg(table, names.join(QLatin1Char(',')), markers.join(QLatin1Char(','))),
             params);
}

}  // namespace dt::db
