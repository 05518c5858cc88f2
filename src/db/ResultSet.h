#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace dt::db {

// One result set as read from the server: column names in server order and every row.
// Values are typed QVariants: QString, qlonglong, double, QDateTime, bool, or a null
// QVariant for SQL NULL.
struct ResultSet {
  QStringList columns;
  std::vector<QVariantList> rows;
};

// Everything one batch produced.
struct BatchResult {
  std::vector<ResultSet> resultSets;
  // Rows changed by the batch's data-changing statements (-1 when none ran).
  long long rowsAffected = -1;
};

struct ColumnInfo {
  QString name;
  bool identity = false;
  bool primaryKey = false;
};

struct TableInfo {
  QString name;
  std::vector<ColumnInfo> columns;

  bool hasPrimaryKey() const;
  const ColumnInfo* column(const QString& name) const;  // case-insensitive; null if absent
};

}  // namespace dt::db
