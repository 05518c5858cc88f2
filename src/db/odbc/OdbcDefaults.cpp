#include "db/odbc/OdbcDefaults.h"

namespace dt::db {

QString defaultOdbcDriver() {
#ifdef _WIN32
  return QStringLiteral("ODBC Driver 17 for SQL Server");
#else
  return QStringLiteral("FreeTDS");
#endif
}

QString defaultOdbcAttributes(const QString& driver) {
  if (isFreeTdsDriver(driver)) return QStringLiteral("TDS_Version=7.4;ClientCharset=UTF-8");
  return {};
}

bool isFreeTdsDriver(const QString& driver) {
  // Either the name registered in odbcinst.ini or the library itself (libtdsodbc.so).
  return driver.contains(QStringLiteral("freetds"), Qt::CaseInsensitive) ||
         driver.contains(QStringLiteral("tdsodbc"), Qt::CaseInsensitive);
}

bool isSqliteOdbcDriver(const QString& driver) {
  return driver.contains(QStringLiteral("sqlite"), Qt::CaseInsensitive);
}

}  // namespace dt::db
