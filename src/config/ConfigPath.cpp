#include "config/ConfigPath.h"

#include "platform/PlatformPaths.h"

#include <QDir>
#include <QFileInfo>

namespace dt::config {

QString appTitleFor(const QString& programFileName) {
  const QString name = QFileInfo(programFileName).fileName();
  const qsizetype dot = name.indexOf(QLatin1Char('.'));
  const QString beforeDot = dot < 0 ? name : name.left(dot);
  return beforeDot.left(1) + beforeDot.mid(1).toLower();
}

QString programNameFor(const QString& programFileName) {
  const QString name = QFileInfo(programFileName).fileName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? name : name.left(dot);
}

QString configFilePath(const QString& programFileName) {
  const QString folder = QDir(platform::configBaseDir()).filePath(appTitleFor(programFileName));
  platform::makePrivateDir(folder);
  const QString path =
      QDir(folder).filePath(programNameFor(programFileName) + QStringLiteral(".ini"));
  return QDir::toNativeSeparators(QDir::cleanPath(path));
}

bool configFileExists(const QString& path) { return QFileInfo(path).isFile(); }

}  // namespace dt::config
