#include "upload/UploadArchive.h"

#include "upload/ArchiveError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace dt::upload {

namespace {

QString makeDayDir(const QString& bakDir, const QString& day) {
  const QDir bak(bakDir);
  const QString dir = bak.filePath(day);
  if (QFileInfo(dir).isDir()) return dir;
  // mkdir, not mkpath: a missing BAK means the directories are not what the exports laid
  // out, and the file had better stay waiting where the operator will see it.
  if (!bak.mkdir(day)) throw ArchiveError(QStringLiteral("無法建立備份目錄 ") + dir);
  return dir;
}

}  // namespace

void archiveSentFile(const QString& waitingPath, const QString& bakDir, const QString& day) {
  const QString dir = makeDayDir(bakDir, day);
  const QString target = QDir(dir).filePath(QFileInfo(waitingPath).fileName());
  if (QFileInfo::exists(target) && !QFile::remove(target)) {
    throw ArchiveError(QStringLiteral("無法取代備份檔 ") + target);
  }
  if (!QFile::copy(waitingPath, target) || !QFileInfo(target).isFile()) {
    throw ArchiveError(QStringLiteral("無法備份檔案 ") + waitingPath);
  }
  if (!QFile::remove(waitingPath)) {
    throw ArchiveError(QStringLiteral("無法刪除已上傳的檔案 ") + waitingPath);
  }
}

}  // namespace dt::upload
