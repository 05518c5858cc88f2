#pragma once

#include <sqlite3.h>

namespace dt::db::embedded {

struct EngineClock;

// Registers, on one connection, the collation and the functions that the translated
// statements call: SQL Server's text comparison, isnull's relatives, the strict
// conversions, text and number functions.
class TsqlFunctions {
 public:
  // Throws DbError when SQLite refuses a registration.
  static void install(sqlite3* db, EngineClock* clock);

  // SQL Server's default comparison: case-insensitive, trailing blanks ignored.
  static int collate(void*, int size1, const void* text1, int size2, const void* text2);
};

}  // namespace dt::db::embedded
