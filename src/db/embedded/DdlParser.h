#pragma once

#include "db/embedded/SqlNode.h"
#include "db/embedded/TableDefinition.h"

namespace dt::db::embedded {

// Reads the parts of T-SQL CREATE TABLE and ALTER TABLE statements: column definitions
// with IDENTITY, NULL / NOT NULL, DEFAULT, and PRIMARY KEY constraints, named or not, with
// or without a comma in front.
class DdlParser {
 public:
  // `nodes` is the statement; `nameAt` the index of the table's name.
  static TableDefinition parseCreate(const NodeList& nodes, size_t nameAt);
  // One column definition; a primary key given inside it is put into `table` when not null.
  static TableDefinition::Column parseColumn(const NodeList& item, TableDefinition* table);
  // The type at `i` (name and optional length), as the engine keeps it: "nvarchar(6)".
  static QString readType(const NodeList& item, size_t& i);
  // Reads "[dbo.]name"; returns the index after it.
  static size_t readName(const NodeList& nodes, size_t i, QString& name);
  static QStringList keyColumns(const SqlNode& group);
};

}  // namespace dt::db::embedded
