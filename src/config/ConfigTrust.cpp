#include "config/ConfigTrust.h"

#include "config/ConfigError.h"
#include "platform/PlatformPaths.h"

#include <QDir>
#include <QFileInfo>

namespace dt::config {
namespace {

// What is wrong with one entry, or nothing.
QString faultOf(const platform::PathAccess& access) {
  if (!access.exists) return QString();
  if (access.symbolicLink) return QStringLiteral("是符號連結");
  if (!access.ownedByUserOrRoot) return QStringLiteral("的擁有者不是目前的使用者或 root");
  if (access.writableByOthers) return QStringLiteral("可被群組或其他使用者修改");
  return QString();
}

void refuseIfFaulty(const QString& what, const QString& path) {
  const QString fault = faultOf(platform::pathAccess(path));
  if (fault.isEmpty()) return;
  throw ConfigError(QStringLiteral("%1 %2 %3，為了安全不讀取也不寫入設定")
                        .arg(what, QDir::toNativeSeparators(path), fault));
}

}  // namespace

void checkConfigTrusted(const QString& path) {
  const QFileInfo file(path);
  refuseIfFaulty(QStringLiteral("設定檔資料夾"), QDir::cleanPath(file.absolutePath()));
  refuseIfFaulty(QStringLiteral("設定檔"), file.absoluteFilePath());
}

bool configReadableByAll(const QString& path) {
  const platform::PathAccess access = platform::pathAccess(path);
  return access.exists && access.readableByAll;
}

QString readableByAllWarning(const QString& path) {
  return QStringLiteral("設定檔 %1 所有使用者皆可讀取，其中含有密碼，請將權限改為僅擁有者可讀寫")
      .arg(QDir::toNativeSeparators(path));
}

}  // namespace dt::config
