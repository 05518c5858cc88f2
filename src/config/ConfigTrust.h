#pragma once

#include <QString>

namespace dt::config {

// The configuration holds the database and FTP passwords and says which server the program
// trusts, so it is read and written only when nobody but its user (or the administrator)
// can change it. Raises ConfigError naming the path and the fault when the folder of the
// file at `path` or the file itself is a symbolic link, belongs to another user, or may be
// changed by its group or by every user. A missing file passes; so does a missing folder,
// which the writers make private. A folder owned by root and a file owned by root that the
// service's group may read (the service's /etc/dt/dt.ini) pass.
void checkConfigTrusted(const QString& path);

// Whether every user of the computer may read the file at `path`: allowed, but worth a
// warning, for it holds passwords.
bool configReadableByAll(const QString& path);

// The warning the operator gets for such a file.
QString readableByAllWarning(const QString& path);

}  // namespace dt::config
