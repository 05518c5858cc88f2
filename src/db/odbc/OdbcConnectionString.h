#pragma once

#include "db/ConnectionSettings.h"

#include <QString>
#include <QStringList>

namespace dt::db {

// Builds the ODBC connection string from the connection settings as they stand:
//   DRIVER={driver};SERVER={server};DATABASE={database};UID={user};PWD={password};attributes
// Every value is brace-quoted, so a semicolon or a brace in a name is data, never syntax.
// Drivers differ in reading braces: the ODBC rule (Microsoft's driver) doubles a } inside
// the braces; FreeTDS takes everything up to a } that ends the string or stands before a
// semicolon, and knows no doubling. There a value holding "};" cannot be written and is
// refused.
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

  // The driver in use: the settings' own, or the default when empty.
  static QString driver(const ConnectionSettings& settings);
  // The attributes in use: the driver's defaults, then the settings' own as written. A
  // default whose name the settings' own attributes use (compared without regard to case,
  // as ODBC does) is left out, so the settings' value counts.
  static QString attributes(const ConnectionSettings& settings);

  // {value} as `driver` reads it back. `keyword` names the value in the refusal, which
  // never shows the value itself (it may be the password).
  static QString braced(const QString& value, const QString& driver, const QString& keyword = {});

 private:
  static QString sqliteFile(const ConnectionSettings& settings);
  static QStringList attributeNames(const QString& attributes);
  static QString serverPart(const QString& driver, const QString& server);
  static QString pair(const QString& keyword, const QString& value, const QString& driver);
};

}  // namespace dt::db
