#pragma once

#include "config/Settings.h"
#include "config/SettingsTable.h"

#include <QString>

namespace dt::config {

// The start-up reading of the file at `path` into `values`, key by key in the order and by
// the rules of DT_SETTINGS. A key that cannot be read (a number that is no whole number or
// lies outside its range, a message version the exports do not know) raises ConfigError;
// the values read before it stay in `values`, as they do in the running program. A file or
// folder that others could change (checkConfigTrusted) or a file that is no UTF-8 text
// raises ConfigError before anything is read. A missing file reads as every key absent;
// whether the file exists is the caller's check (configFileExists).
void readSettingsInto(const QString& path, Settings& values);
Settings readSettings(const QString& path);

// The start-up reading of one key: its value from `text`, the text the file holds, put into
// `values`, which holds the keys read before it. Raises ConfigError as readSettingsInto does.
void readKey(const Setting& setting, const QString& text, Settings& values);

// The warning of the start-up check: one line per missing required value (store number,
// machine number, remote server, remote database, local database, timer), in that order,
// each ended by a line feed and a carriage return. Empty when nothing is missing.
QString requiredValuesMessage(const Settings& values);

}  // namespace dt::config
