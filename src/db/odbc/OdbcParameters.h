#pragma once

#include "db/odbc/OdbcApi.h"

#include <QVariantList>
#include <memory>
#include <vector>

namespace dt::db {

// Binds values to the `?` markers of a statement, in order, and keeps their buffers alive
// until the statement has run. Text binds as wide characters, whole numbers as 64-bit
// integers, bool as bit, date-times as timestamps with milliseconds, a null QVariant as
// NULL; anything else binds as its text.
class OdbcParameters {
 public:
  OdbcParameters();
  ~OdbcParameters();
  OdbcParameters(const OdbcParameters&) = delete;
  OdbcParameters& operator=(const OdbcParameters&) = delete;

  // Throws DbError when the driver refuses a binding.
  void bind(SQLHSTMT statement, const QVariantList& values);

 private:
  struct Buffer;
  void bindOne(SQLHSTMT statement, SQLUSMALLINT number, const QVariant& value);

  std::vector<std::unique_ptr<Buffer>> m_buffers;
};

}  // namespace dt::db
