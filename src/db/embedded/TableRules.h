#pragma once

#include <QStringList>

namespace dt::db::embedded {

struct TableSchema;

// The row triggers that give a table SQL Server's column rules: text lengths (the
// truncation error), char padding, date-time, bit and number values, and identity
// numbering from a counter that never goes back. They are made from the declared column
// types and made again after every change of the table.
class TableRules {
 public:
  static constexpr const char* kIdentityTable = "dt_engine_identity";

  static QStringList dropSql(const QString& table);
  static QStringList createSql(const TableSchema& table);
  static QString identityTableSql();
  static QString literal(const QString& text);
};

}  // namespace dt::db::embedded
