#pragma once

#include <sqlite3.h>

#include <QString>

namespace dt::db::embedded {

// DATEADD, DATEPART and DATEDIFF over the engine's stored date-times.
class TsqlDateFunctions {
 public:
  static void install(sqlite3* db);
  // The canonical name of a date part as written in a statement (M, mm, month -> "month");
  // empty when T-SQL does not know it.
  static QString canonicalPart(const QString& written);
};

}  // namespace dt::db::embedded
