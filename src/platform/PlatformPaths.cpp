#include "platform/PlatformPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace dt::platform {

#ifdef _WIN32

QString configBaseDir() {
  wchar_t buffer[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
  return QString::fromWCharArray(buffer, static_cast<qsizetype>(length));
}

bool makePrivateDir(const QString& path) { return QDir().mkpath(path); }

PathAccess pathAccess(const QString& path) {
  PathAccess access;
  const QFileInfo info(path);
  access.symbolicLink = info.isSymLink();
  access.exists = access.symbolicLink || info.exists();
  return access;
}

#else

QString configBaseDir() {
  const QString tmp = qEnvironmentVariable("TMPDIR");
  if (!tmp.isEmpty()) return tmp;
  const QString state = qEnvironmentVariable("XDG_STATE_HOME");
  if (!state.isEmpty()) return state;
  return QDir::homePath() + QStringLiteral("/.local/state");
}

bool makePrivateDir(const QString& path) {
  const QString target = QDir::cleanPath(QDir(path).absolutePath());
  QStringList missing;
  QString probe = target;
  while (!QFileInfo::exists(probe)) {
    missing.prepend(probe);
    const QString parent = QFileInfo(probe).absolutePath();
    if (parent == probe) break;
    probe = parent;
  }
  const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                       QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
  for (const QString& dir : missing) QDir().mkdir(dir, ownerOnly);
  return QFileInfo(target).isDir();
}

PathAccess pathAccess(const QString& path) {
  PathAccess access;
  struct stat entry {};
  if (lstat(QFile::encodeName(path).constData(), &entry) != 0) return access;
  access.exists = true;
  access.symbolicLink = S_ISLNK(entry.st_mode);
  access.ownedByUserOrRoot = entry.st_uid == geteuid() || entry.st_uid == 0;
  if (access.symbolicLink) return access;  // a link's own mode means nothing
  access.writableByOthers = (entry.st_mode & (S_IWGRP | S_IWOTH)) != 0;
  access.readableByAll = (entry.st_mode & S_IROTH) != 0;
  return access;
}

#endif

}  // namespace dt::platform
