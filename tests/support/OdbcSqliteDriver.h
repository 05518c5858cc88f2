#pragma once

#include "db/ConnectionSettings.h"

#include <QString>

namespace dt::test {

// The SQLite ODBC driver as the ODBC tests reach it: a real driver through the real
// driver manager, with a database file instead of a server.
class OdbcSqliteDriver {
 public:
  static QString name() { return QStringLiteral("SQLite3"); }

  // Whether `odbcinst -q -d` lists `driver` with ODBCSYSINI set to `sysIniDir` (the
  // system's configuration when empty).
  static bool isRegistered(const QString& driver, const QString& sysIniDir = {});

  // Writes an odbcinst.ini that registers the SQLite3 driver into `dir`.
  static bool writeRegistration(const QString& dir);

  // Makes sure the driver manager of this process knows the SQLite3 driver: when the
  // system has not registered it, registers it in a private ODBCSYSINI folder that lives
  // as long as the process. Returns false when the driver library is missing.
  static bool ensureRegistered();

  // Settings that open `file` through the driver; the server name only has to be
  // something other than "sqlite" so that the ODBC backend is chosen.
  static db::ConnectionSettings settings(const QString& file);
};

}  // namespace dt::test
