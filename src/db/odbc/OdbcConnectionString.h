#pragma once

#include "db/ConnectionSettings.h"

#include <QString>

namespace dt::db {

// Builds the ODBC connection string from the connection settings as they stand:
//   DRIVER={driver};SERVER={server};DATABASE={database};UID={user};PWD={password};attributes
// Every value is brace-quoted, so a semicolon or a brace in a name is data, never syntax.
//
// Server names come in the forms SQL Server clients accept (host, host\instance,
// host,port). FreeTDS does not read a port after a comma, so for FreeTDS "host,port"
// becomes SERVER={host};Port={port}; every other driver gets the name unchanged.
//
// The SQLite ODBC driver (a driver name containing "sqlite") serves the tests and other
// file data sources: it gets DRIVER={driver};Database=<file> and no server. That driver
// reads no braces, so a file path with a semicolon is refused.
class OdbcConnectionString {
 public:
  // Throws DbError when the settings cannot be written as a connection string.
  static QString build(const ConnectionSettings& settings);

  // The driver and attributes in use: the settings' own, or the defaults when empty.
  static QString driver(const ConnectionSettings& settings);
  static QString attributes(const ConnectionSettings& settings);

  // {value} with every } doubled.
  static QString braced(const QString& value);

 private:
  static QString sqliteFile(const ConnectionSettings& settings);
  static QString serverPart(const QString& driver, const QString& server);
};

}  // namespace dt::db
