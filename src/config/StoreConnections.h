#pragma once

#include "config/Settings.h"
#include "db/ConnectionSettings.h"

#include <QString>

namespace dt::config {

// Settings of the local (SVR2/DBNM2) and remote (SVR1/DBNM1) connection: the login of
// admpar/pwdpar, the ODBC driver and attributes, a login timeout of 15 seconds. Relative
// embedded database paths resolve against the folder of the configuration file at
// `configPath` (none when it is empty).
db::ConnectionSettings localConnectionSettings(const Settings& values, const QString& configPath);
db::ConnectionSettings remoteConnectionSettings(const Settings& values, const QString& configPath);

}  // namespace dt::config
