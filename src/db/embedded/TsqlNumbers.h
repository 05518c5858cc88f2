#pragma once

#include <sqlite3.h>

#include <QString>
#include <optional>

namespace dt::db::embedded {

// SQL Server's rules for numbers in text: ISNUMERIC, the strict integer conversion, ROUND
// and the '+' that adds numbers and joins texts.
class TsqlNumbers {
 public:
  static bool isNumeric(const QString& text);
  // A whole number as CAST(.. AS int) reads it: blanks around, a sign, digits; '' is 0.
  static std::optional<qint64> parseWhole(const QString& text);
  static bool toDouble(sqlite3_value* value, double& out);
  static double round(double value, int digits, bool truncate);

  static void add(sqlite3_context* ctx, sqlite3_value* a, sqlite3_value* b);
  // target: int, bigint, smallint or tinyint; source: the text type named in messages.
  static void toInt(sqlite3_context* ctx, sqlite3_value* value, const QString& source,
                    const QString& target);
  static void toBit(sqlite3_context* ctx, sqlite3_value* value);
};

}  // namespace dt::db::embedded
