#include "einvoice/DiskSync.h"

#include <QFile>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#endif

namespace dt::einvoice {

#ifdef _WIN32

bool syncFileToDisk(int fd) { return _commit(fd) == 0; }

bool syncFolderToDisk(const QString&) { return true; }

#else

bool syncFileToDisk(int fd) {
  int rc = 0;
  do {
    rc = ::fsync(fd);
  } while (rc != 0 && errno == EINTR);
  return rc == 0;
}

bool syncFolderToDisk(const QString& dir) {
  const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = syncFileToDisk(fd);
  ::close(fd);
  return synced;
}

#endif

}  // namespace dt::einvoice
