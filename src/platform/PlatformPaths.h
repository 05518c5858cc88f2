#pragma once

#include <QString>

namespace dt::platform {

// The folder that holds the program's configuration folder. Windows: the user's temporary
// directory as the system reports it. Elsewhere: $TMPDIR when set and not empty, otherwise
// $XDG_STATE_HOME when set and not empty, otherwise ~/.local/state.
QString configBaseDir();

// Creates `path` and its missing parents; a folder made here is private to the user
// (0700 where the platform has such modes). False when the folder is not there afterwards.
bool makePrivateDir(const QString& path);

}  // namespace dt::platform
