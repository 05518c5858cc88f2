#include "cli/ServeConfigCheck.h"

#include "common/TextRules.h"
#include "config/ConfigError.h"
#include "config/ConfigPath.h"
#include "config/SettingsReader.h"
#include "config/SettingsTable.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <cstring>

namespace dt::cli {

namespace {

using config::Settings;

// The keys the start-up needs a value of, in the order its warning names them.
QStringList missingRequiredKeys(const Settings& values) {
  QStringList missing;
  for (const auto member : {&Settings::stno, &Settings::macid, &Settings::svr1, &Settings::dbnm1,
                            &Settings::dbnm2, &Settings::outTimer}) {
    if (common::trim32(values.*member).isEmpty()) missing << config::keyOf(member);
  }
  return missing;
}

}  // namespace

QString unreadableConfigReason(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return QString();
  QString reason;
  if (info.isDir()) {
    reason = QString::fromLocal8Bit(std::strerror(EISDIR));
  } else if (!info.isFile()) {
    reason = QStringLiteral("not a regular file");
  } else {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) return QString();
    reason = file.errorString();
  }
  return QStringLiteral("cannot read %1: %2").arg(path, reason);
}

QString unusableConfigReason(const QString& path) {
  if (!config::configFileExists(path)) {
    return QStringLiteral("configuration file not found: ") + path;
  }
  Settings values;
  try {
    config::readSettingsInto(path, values);
  } catch (const config::ConfigError& e) {
    return QStringLiteral("%1: %2").arg(path, e.message());
  }
  const QStringList missing = missingRequiredKeys(values);
  if (missing.isEmpty()) return QString();
  return QStringLiteral("%1 is missing required keys: %2").arg(path, missing.join(", "));
}

}  // namespace dt::cli
