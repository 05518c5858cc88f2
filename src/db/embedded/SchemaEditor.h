#pragma once

#include "db/embedded/SqlNode.h"
#include "db/embedded/TableDefinition.h"

#include <sqlite3.h>

#include <functional>

namespace dt::db::embedded {

class SchemaCache;
struct TableSchema;

// Runs CREATE TABLE, CREATE INDEX, ALTER TABLE (ADD, ALTER COLUMN, DROP COLUMN) and
// DROP TABLE of T-SQL on the file, and remakes the tables' row triggers after each.
class SchemaEditor {
 public:
  SchemaEditor(sqlite3* db, SchemaCache& schema, std::function<void()> changed);

  void run(const std::vector<Token>& tokens, size_t begin, size_t end);

 private:
  void createTable(const NodeList& nodes);
  void createIndex(const NodeList& nodes, size_t at);
  void alterTable(const NodeList& nodes);
  void addColumns(const TableSchema& table, const NodeList& items);
  void alterColumn(const TableSchema& table, const NodeList& item);
  void dropTable(const NodeList& nodes);
  void rebuild(const TableSchema& table, const TableDefinition& definition,
               const QString& changedColumn);
  void remakeRules(const QString& table);
  void exec(const QString& sql);
  bool hasRow(const QString& sql);
  void changed();

  sqlite3* m_db;
  SchemaCache& m_schema;
  std::function<void()> m_changed;
};

}  // namespace dt::db::embedded
