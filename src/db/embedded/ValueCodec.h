#pragma once

#include <sqlite3.h>

#include <QVariant>

namespace dt::db::embedded {

// Moves values between Qt and SQLite: parameters in, typed result values out. Date-times
// travel as the engine's stored text; the declared column type decides what a value read
// back becomes.
class ValueCodec {
 public:
  enum class Kind { Auto, Text, Integer, Double, Bool, DateTime };

  static Kind kindOf(const char* declaredType);
  static void bind(sqlite3_stmt* stmt, int index, const QVariant& value);
  static QVariant read(sqlite3_stmt* stmt, int column, Kind kind);
};

}  // namespace dt::db::embedded
