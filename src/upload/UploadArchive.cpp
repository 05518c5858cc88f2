#include "upload/UploadArchive.h"

#include "upload/ArchiveError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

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

// A plain copy, for an archive on another file system. QFile::copy goes through a temporary file
// that it flushes to the disk, which costs more than the transfer of a small message file; the
// waiting file is only deleted once the copy is complete, and a half-written copy is replaced at
// the next try.
void copyReplacing(const QString& from, const QString& to) {
  QFile source(from);
  QFile target(to);
  if (!source.open(QIODevice::ReadOnly) ||
      !target.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    throw ArchiveError(QStringLiteral("無法備份檔案 ") + from);
  }
  const QByteArray bytes = source.readAll();
  if (source.error() != QFileDevice::NoError || target.write(bytes) != bytes.size() ||
      !target.flush()) {
    target.close();
    QFile::remove(to);
    throw ArchiveError(QStringLiteral("無法備份檔案 ") + from);
  }
}

// Renames the file into the archive, replacing a file of that name: the same outcome as a
// copy and a delete, in one step that never leaves the file in neither place, and without
// writing the bytes again. False when the two directories are not on one file system.
bool moveReplacing(const QString& from, const QString& to) {
  std::error_code error;
  std::filesystem::rename(std::filesystem::path(from.toStdU16String()),
                          std::filesystem::path(to.toStdU16String()), error);
  return !error;
}

}  // namespace

void archiveSentFile(const QString& waitingPath, const QString& bakDir, const QString& day) {
  const QString dir = makeDayDir(bakDir, day);
  const QString target = QDir(dir).filePath(QFileInfo(waitingPath).fileName());
  if (moveReplacing(waitingPath, target)) return;
  copyReplacing(waitingPath, target);
  if (!QFileInfo(target).isFile())
    throw ArchiveError(QStringLiteral("無法備份檔案 ") + waitingPath);
  if (!QFile::remove(waitingPath)) {
    throw ArchiveError(QStringLiteral("無法刪除已上傳的檔案 ") + waitingPath);
  }
}

}  // namespace dt::upload
