#pragma once

#include <QString>

// Flushing what was written to the disk, so that a power cut cannot leave a message file empty
// or short once its record is marked as written.
namespace dt::einvoice {

// Flushes the contents of the open file `fd` to the disk. False when the system refuses.
bool syncFileToDisk(int fd);

// Flushes the entries of the folder `dir` (the name of a file made in it) to the disk. False
// when the system refuses. On Windows the file system keeps a folder's entries itself and
// this does nothing.
bool syncFolderToDisk(const QString& dir);

}  // namespace dt::einvoice
