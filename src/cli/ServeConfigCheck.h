#pragma once

#include <QString>

namespace dt::cli {

// Why `dtctl serve` cannot read the configuration file at `path` at all, as one line for
// stderr ("cannot read /etc/dt/dt.ini: Permission denied"); empty when the file is missing
// (the start-up reports that itself) or can be opened for reading. A folder, a pipe or a
// device of that name cannot be read.
QString unreadableConfigReason(const QString& path);

// Why the configuration at `path` cannot run the schedule, as one line for stderr naming
// the file and the key: a missing file, a value the start-up refuses (its own message), the
// required keys without a value. Empty when none of these is the case.
QString unusableConfigReason(const QString& path);

}  // namespace dt::cli
