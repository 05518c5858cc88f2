#pragma once

// Internal to the ODBC backend: the ODBC headers stay out of every public header.

#ifdef _WIN32
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

namespace dt::db {

// Texts cross the API as UTF-16 through the wide functions on Windows. On Unix they cross
// as UTF-8 through the narrow functions: unixODBC turns wide texts for a driver without
// wide entry points (the SQLite driver) into the process locale's charset, which loses
// Chinese under the C locale, while FreeTDS with ClientCharset=UTF-8 and the SQLite driver
// both take UTF-8 on the narrow functions. Column data and parameters always travel as
// SQL_C_WCHAR, which the drivers convert themselves.
#ifdef _WIN32
using OdbcChar = SQLWCHAR;
#define DT_ODBC_FN(name) name##W
#else
using OdbcChar = SQLCHAR;
#define DT_ODBC_FN(name) name
#endif

}  // namespace dt::db
