#pragma once

#include <QString>

namespace dt::db {

// The ODBC driver used when the configuration names none: FreeTDS on Linux and other
// Unix systems, Microsoft's SQL Server driver on Windows.
QString defaultOdbcDriver();

// The extra connection attributes a driver starts from; the configuration's own add to them
// and replace those of the same name. FreeTDS needs a TDS version that SQL Server 2008 and
// later speak and UTF-8 on the client side, or Chinese text is lost on the way; other
// drivers need nothing.
QString defaultOdbcAttributes(const QString& driver = defaultOdbcDriver());

// Whether a driver name (or a driver library path) is FreeTDS, or the SQLite ODBC driver.
bool isFreeTdsDriver(const QString& driver);
bool isSqliteOdbcDriver(const QString& driver);

}  // namespace dt::db
