#pragma once

#include <sqlite3.h>

#include <QString>

namespace dt::db::embedded {

// Functions behind the row triggers (column rules: length, fixed width, date-time, bit and
// number checks) and behind the catalogue views (object ids, declared type facts).
class RowRuleFunctions {
 public:
  static void install(sqlite3* db);
  // The object id sysobjects, syscolumns and object_id() give a table.
  static qint64 objectId(const QString& name);
  // Length of a text in a double-byte code page, as varchar and char count it.
  static int byteLength(const QString& text);
};

}  // namespace dt::db::embedded
