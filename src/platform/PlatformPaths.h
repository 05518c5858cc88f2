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

// Who may change or read a file or folder, as the system tells: the entry itself, a
// symbolic link not followed. Where the platform has no owners and modes (Windows), every
// entry counts as the user's own and private.
struct PathAccess {
  bool exists = false;
  bool symbolicLink = false;
  bool ownedByUserOrRoot = true;  // the user running the program, or the administrator
  bool writableByOthers = false;  // its group or every user may change it
  bool readableByAll = false;     // every user may read it
};
PathAccess pathAccess(const QString& path);

}  // namespace dt::platform
