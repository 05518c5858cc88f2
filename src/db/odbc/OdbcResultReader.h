#pragma once

#include "db/Backend.h"
#include "db/ResultSet.h"
#include "db/odbc/OdbcApi.h"

#include <functional>
#include <vector>

namespace dt::db {

// Reads the current result set of a statement completely, each value typed by its
// column's SQL type: whole numbers as qlonglong, decimal and floating types as double,
// bit as bool, date, time and timestamp as local QDateTime with milliseconds, binary as
// QByteArray, everything else as QString, NULL as a null QVariant.
class OdbcResultReader {
 public:
  explicit OdbcResultReader(SQLHSTMT statement);

  // Throws DbError when the driver fails.
  ResultSet read();
  // Hands each row to `sink` as it is fetched instead of keeping it.
  void readEachRow(const RowSink& sink);

 private:
  enum class Kind { Integer, Real, Bit, DateTime, Binary, Text };
  void describe(SQLSMALLINT columnCount, ResultSet& result);
  // Describes the result's columns and fetches its rows one after the other.
  void fetchRows(ResultSet& result, const std::function<void(QVariantList&&)>& take);
  QVariant value(SQLUSMALLINT column, Kind kind);
  QVariant integerValue(SQLUSMALLINT column);
  QVariant realValue(SQLUSMALLINT column);
  QVariant bitValue(SQLUSMALLINT column);
  QVariant dateTimeValue(SQLUSMALLINT column);
  QVariant binaryValue(SQLUSMALLINT column);
  QVariant textValue(SQLUSMALLINT column);
  void check(SQLRETURN rc, const char* call) const;

  static Kind kindOf(SQLSMALLINT sqlType);

  SQLHSTMT m_statement;
  std::vector<Kind> m_kinds;
};

}  // namespace dt::db
