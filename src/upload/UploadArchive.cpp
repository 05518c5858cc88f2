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

// A plain copy. QFile::copy goes through a temporary file that it flushes to the disk, which
// costs more than the transfer of a small message file; the waiting file is only deleted
// once the copy is complete, and a half-written copy is replaced at the next try.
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

}  // namespace

void archiveSentFile(const QString& waitingPath, const QString& bakDir, const QString& day) {
  const QString dir = makeDayDir(bakDir, day);
  const QString target = QDir(dir).filePath(QFileInfo(waitingPath).fileName());
  copyReplacing(waitingPath, target);
  if (!QFileInfo(target).isFile())
    throw ArchiveError(QStringLiteral("無法備份檔案 ") + waitingPath);
  if (!QFile::remove(waitingPath)) {
    throw ArchiveError(QStringLiteral("無法刪除已上傳的檔案 ") + waitingPath);
  }
}

}  // namespace dt::upload
