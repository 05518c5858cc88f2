#pragma once

#include "db/DbError.h"

#include <sqlite3.h>

#include <optional>

namespace dt::db::embedded {

class SchemaCache;

// Turns SQLite's errors into the texts and numbers SQL Server gives for the same fault, so
// that callers and logs read the same with either engine.
class ErrorMapper {
 public:
  // `action` is "INSERT" or "UPDATE" for the NOT NULL message; `schema` names primary keys.
  static DbError fromSqlite(sqlite3* db, int rc, const QString& action = {},
                            SchemaCache* schema = nullptr);
  static DbError fromMessage(int rc, const QString& message, const QString& action,
                             SchemaCache* schema);

 private:
  static std::optional<DbError> fromText(const QString& message);
  static DbError fromCode(int primary, const QString& message);
};

}  // namespace dt::db::embedded
