#pragma once

#include "db/odbc/OdbcApi.h"

#include <QString>

namespace dt::db {

// The diagnostic records of an ODBC handle: every message joined, the native code and
// SQLSTATE of the first record.
struct OdbcDiagnostics {
  QString message;
  int nativeCode = 0;
  QString sqlState;

  static OdbcDiagnostics read(SQLSMALLINT handleType, SQLHANDLE handle);

  // Throws DbError with the handle's diagnostics when `rc` is a failure (SQL_NO_DATA is
  // not one). `call` names the failed function when the driver says nothing.
  static void check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle, const char* call);
};

}  // namespace dt::db
