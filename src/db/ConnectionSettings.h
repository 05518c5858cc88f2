#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

namespace dt::db {

class Backend;

// Everything needed to (re)open a connection. The server and database names are taken as
// they stand each time the connection opens.
struct ConnectionSettings {
  // Server name as SQL Server clients accept it (host, host\instance, host,port), or
  // "sqlite" in any case for the embedded engine.
  QString server;
  // Database name; for the embedded engine the database file's path.
  QString database;
  QString user;
  QString password;
  // ODBC driver name and extra attributes ("TDS_Version=7.4;ClientCharset=UTF-8").
  QString odbcDriver;
  QString odbcAttributes;
  // Folder that relative embedded database paths are resolved against.
  QString baseDir;
  int loginTimeoutSeconds = 15;
  // The embedded engine's getdate(); the local clock when empty. Tests inject one.
  std::function<QDateTime()> clock;
  // Makes the backend instead of the server name's engine; tests put a scripted one here.
  std::function<std::unique_ptr<Backend>(const ConnectionSettings&)> backendFactory;

  bool isEmbedded() const;
};

}  // namespace dt::db
