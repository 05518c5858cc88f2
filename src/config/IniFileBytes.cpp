#include "config/IniFileBytes.h"

#include "config/ConfigError.h"
#include "config/ConfigTrust.h"
#include "platform/PlatformPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace dt::config {
namespace {

constexpr QFile::Permissions kOwnerOnly =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;

// Text the reader would turn into garbage: UTF-16 (what Notepad calls "Unicode") or other
// bytes that are no text.
void refuseIfNotUtf8Text(const QString& path, const QByteArray& data) {
  if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")) {
    throw ConfigError(QStringLiteral("設定檔 %1 是 UTF-16 編碼，請改存為 UTF-8").arg(path));
  }
  if (data.contains('\0')) {
    throw ConfigError(QStringLiteral("設定檔 %1 含有 NUL 字元，不是文字檔").arg(path));
  }
}

[[noreturn]] void refuseTooLarge(const QString& path, ReadPurpose purpose) {
  if (purpose == ReadPurpose::Writing) {
    throw ConfigError(QStringLiteral("設定檔過大，無法寫入: %1").arg(path));
  }
  throw ConfigError(QStringLiteral("設定檔 %1 超過 1 MB，無法讀取").arg(path));
}

}  // namespace

QByteArray readIniFileBytes(const QString& path, ReadPurpose purpose) {
  const bool forWriting = purpose == ReadPurpose::Writing;
  if (!QFileInfo::exists(path)) return {};
  // A folder, a pipe or a device of that name is not ours to rewrite (and a pipe would
  // block the program).
  if (!QFileInfo(path).isFile()) {
    if (!forWriting) return {};
    throw ConfigError(QStringLiteral("設定檔不是一般檔案: %1").arg(path));
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (!forWriting) return {};
    throw ConfigError(QStringLiteral("無法讀取設定檔 %1: %2").arg(path, file.errorString()));
  }
  if (file.size() > kMaxIniFileBytes) refuseTooLarge(path, purpose);
  // Read in pieces up to one byte more than allowed, which tells a file that grew while it
  // was read; a buffer of the whole allowance for every read would be waste.
  QByteArray data;
  while (data.size() <= kMaxIniFileBytes) {
    const QByteArray piece =
        file.read(qMin<qsizetype>(64 * 1024, kMaxIniFileBytes + 1 - data.size()));
    if (piece.isEmpty()) break;
    data += piece;
  }
  if (data.size() > kMaxIniFileBytes) refuseTooLarge(path, purpose);
  refuseIfNotUtf8Text(path, data);
  return data;
}

void prepareIniFileWrite(const QString& path) {
  const QString folder = QFileInfo(path).absolutePath();
  if (!QFileInfo::exists(folder)) platform::makePrivateDir(folder);
  checkConfigTrusted(path);
}

void replaceIniFile(const QString& path, const QByteArray& data) {
  const bool existed = QFileInfo::exists(path);
  QSaveFile save(path);
  // The new file is owner-only whatever the old one was: it holds the passwords. The save
  // flushes the file to disk before it renames it.
  const bool ok = save.open(QIODevice::WriteOnly) && save.setPermissions(kOwnerOnly) &&
                  save.write(data) == data.size() && save.commit();
  if (ok) return;
  if (!existed) {
    throw ConfigError(QStringLiteral("無法建立設定檔 %1: %2").arg(path, save.errorString()));
  }
  throw ConfigError(QStringLiteral("無法寫入設定檔 %1: %2").arg(path, save.errorString()));
}

}  // namespace dt::config
