#include "db/ResultSet.h"

#include <algorithm>

namespace dt::db {

bool TableInfo::hasPrimaryKey() const {
  return std::any_of(columns.begin(), columns.end(),
                     [](const ColumnInfo& c) { return c.primaryKey; });
}

const ColumnInfo* TableInfo::column(const QString& wanted) const {
  for (const ColumnInfo& c : columns) {
    if (c.name.compare(wanted, Qt::CaseInsensitive) == 0) return &c;
  }
  return nullptr;
}

}  // namespace dt::db
