#include "config/StoreConnections.h"

#include <QFileInfo>

namespace dt::config {
namespace {

db::ConnectionSettings settingsFor(const Settings& values, const QString& server,
                                   const QString& database, const QString& configPath) {
  db::ConnectionSettings connection;
  connection.server = server;
  connection.database = database;
  connection.user = values.admpar;
  connection.password = values.pwdpar;
  connection.odbcDriver = values.odbcDriver;
  connection.odbcAttributes = values.odbcAttributes;
  connection.baseDir = configPath.isEmpty() ? QString() : QFileInfo(configPath).absolutePath();
  connection.loginTimeoutSeconds = 15;
  return connection;
}

}  // namespace

db::ConnectionSettings localConnectionSettings(const Settings& values, const QString& configPath) {
  return settingsFor(values, values.svr2, values.dbnm2, configPath);
}

db::ConnectionSettings remoteConnectionSettings(const Settings& values, const QString& configPath) {
  return settingsFor(values, values.svr1, values.dbnm1, configPath);
}

}  // namespace dt::config
