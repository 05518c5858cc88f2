#include "einvoice/MigFiles.h"

#include "einvoice/DiskSync.h"
#include "einvoice/ExportFileError.h"
#include "einvoice/MigValues.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace dt::einvoice {

namespace {

// Two files of one invoice in the same second are rare; an hour of names is more than any
// run can use up.
constexpr int kMaxStampSteps = 3600;

bool isNameChar(QChar c) {
  if (c.unicode() < 32 || c.unicode() == 127) return false;
  static const QString refused = QStringLiteral("/\\_:*?\"<>|");
  return !refused.contains(c);
}

// Creates the file exclusively and flushes it to the disk. True when written; false when the
// name is taken.
bool writeExclusive(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // Unbuffered: the bytes go to the file in one write, not through a copy in a buffer.
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
    if (QFileInfo(path).exists() || QFileInfo(path).isSymLink()) return false;
    throw ExportFileError(
        QStringLiteral("無法建立電子發票檔案 %1: %2").arg(path, file.errorString()));
  }
  const bool written = file.write(bytes) == bytes.size() && syncFileToDisk(file.handle());
  const QString problem = file.errorString();
  file.close();
  if (!written || file.error() != QFileDevice::NoError) {
    file.remove();
    throw ExportFileError(QStringLiteral("無法寫入電子發票檔案 %1: %2").arg(path, problem));
  }
  return true;
}

}  // namespace

bool fileNameValueAllowed(const QString& value) {
  const QString v = trimValue(value);
  if (v.contains(QLatin1String(".."))) return false;
  for (QChar c : v) {
    if (!isNameChar(c)) return false;
  }
  return true;
}

QString writeNewMigFile(const QString& dir, const QString& seller, const QString& invno,
                        const QDateTime& localTime, const QByteArray& bytes) {
  QDateTime stamp = localTime;
  for (int step = 0; step < kMaxStampSteps; ++step, stamp = stamp.addSecs(1)) {
    const QString name = migFileName(seller, invno, stamp);
    const QString path = QDir(dir).filePath(name);
    if (!writeExclusive(path, bytes)) continue;
    // The new name itself must survive a power cut too.
    if (!syncFolderToDisk(dir)) {
      QFile::remove(path);
      throw ExportFileError(QStringLiteral("無法寫入電子發票檔案 %1: 目錄無法寫入磁碟").arg(path));
    }
    return name;
  }
  throw ExportFileError(QStringLiteral("找不到可用的電子發票檔名: %1").arg(dir));
}

}  // namespace dt::einvoice
