#pragma once

#include <QString>

namespace dt::config {

// The application title that names the configuration folder: the program file's name up
// to its first full stop, first character as it is, every later one in lower case
// ("AbCd.Tool.exe" gives "Abcd").
QString appTitleFor(const QString& programFileName);

// The program file's name without its last extension, case kept ("AbCd.Tool.exe" gives
// "AbCd.Tool", "dt" gives "dt").
QString programNameFor(const QString& programFileName);

// The configuration file's full path for the program file `programFileName` (a bare file
// name or a full path): <base>/<title>/<program name>.ini with the base of
// configBaseDir(). The folder <base>/<title> is created, private to the user, whenever it
// is missing; the path is built anew on every call, so a renamed program finds its
// configuration in the new place.
QString configFilePath(const QString& programFileName);

// Whether the configuration file is there (a folder of that name does not count).
bool configFileExists(const QString& path);

}  // namespace dt::config
