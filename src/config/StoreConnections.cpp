#include "config/StoreConnections.h"

#include <QFileInfo>

namespace dt::config {
namespace {

db::ConnectionSettings settingsFor(const Settings& values, const QString& server,
                                   const QString& database, const QString& configPath) {
  db::ConnectionSettings s;
  s.server = server;
  s.database = database;
  s.user = values.admpar;
  s.password = values.pwdpar;
  s.odbcDriver = values.odbcDriver;
  s.odbcAttributes = values.odbcAttributes;
  s.baseDir = configPath.isEmpty() ? QString() : QFileInfo(configPath).absolutePath();
  s.loginTimeoutSeconds = 15;
  return s;
}

}  // namespace

db::ConnectionSettings localConnectionSettings(const Settings& values, const QString& configPath) {
  return settingsFor(values, values.svr2, values.dbnm2, configPath);
}

db::ConnectionSettings remoteConnectionSettings(const Settings& values, const QString& configPath) {
  return settingsFor(values, values.svr1, values.dbnm1, configPath);
}

}  // namespace dt::config
