#pragma once

#include "db/embedded/ColumnType.h"

#include <sqlite3.h>

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

namespace dt::db::embedded {

struct ColumnSchema {
  QString name;
  QString declared;  // the type text SQLite keeps, e.g. "int IDENTITY(1,1)"
  ColumnType type;
  bool notNull = false;
  int keyOrder = 0;  // 1-based position in the primary key, 0 when not part of it
  QString defaultSql;
};

struct TableSchema {
  QString name;     // as stored
  QString keyName;  // the primary key constraint's name, empty when unnamed or none
  std::vector<ColumnSchema> columns;

  const ColumnSchema* column(const QString& name) const;
  const ColumnSchema* identity() const;
};

// The tables of the file as SQLite describes them (sqlite_master, pragma_table_info), read
// once per table and forgotten after every schema change.
class SchemaCache {
 public:
  explicit SchemaCache(sqlite3* db) : m_db(db) {}

  // Null when the file has no such table (names compare without regard to case).
  const TableSchema* find(const QString& name);
  void clear() { m_tables.clear(); }

 private:
  std::shared_ptr<TableSchema> load(const QString& name);

  sqlite3* m_db;
  QHash<QString, std::shared_ptr<TableSchema>> m_tables;  // lower-case name -> table or null
};

}  // namespace dt::db::embedded
