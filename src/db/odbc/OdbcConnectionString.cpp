#include "db/odbc/OdbcConnectionString.h"

#include "db/DbError.h"
#include "db/odbc/OdbcDefaults.h"

#include <QDir>

namespace dt::db {

QString OdbcConnectionString::braced(const QString& value) {
  QString inner = value;
  inner.replace(QLatin1Char('}'), QStringLiteral("}}"));
  return QLatin1Char('{') + inner + QLatin1Char('}');
}

QString OdbcConnectionString::driver(const ConnectionSettings& settings) {
  const QString own = settings.odbcDriver.trimmed();
  return own.isEmpty() ? defaultOdbcDriver() : own;
}

QString OdbcConnectionString::attributes(const ConnectionSettings& settings) {
  const QString own = settings.odbcAttributes.trimmed();
  return own.isEmpty() ? defaultOdbcAttributes(driver(settings)) : own;
}

QString OdbcConnectionString::sqliteFile(const ConnectionSettings& settings) {
  QString path = settings.database.trimmed();
  if (!settings.baseDir.isEmpty() && QDir::isRelativePath(path)) {
    path = QDir(settings.baseDir).filePath(path);
  }
  if (path.contains(QLatin1Char(';'))) {
    throw DbError(QStringLiteral("資料庫檔案路徑不可含分號：%1").arg(path));
  }
  return path;
}

QString OdbcConnectionString::serverPart(const QString& driver, const QString& server) {
  const qsizetype comma = server.lastIndexOf(QLatin1Char(','));
  if (isFreeTdsDriver(driver) && comma >= 0) {
    const QString host = server.left(comma).trimmed();
    const QString port = server.mid(comma + 1).trimmed();
    return QStringLiteral("SERVER=%1;Port=%2").arg(braced(host), braced(port));
  }
  return QStringLiteral("SERVER=") + braced(server);
}

QString OdbcConnectionString::build(const ConnectionSettings& settings) {
  const QString name = driver(settings);
  QStringList parts{QStringLiteral("DRIVER=") + braced(name)};
  if (isSqliteOdbcDriver(name)) {
    parts << QStringLiteral("Database=") + sqliteFile(settings);
  } else {
    parts << serverPart(name, settings.server.trimmed());
    parts << QStringLiteral("DATABASE=") + braced(settings.database);
  }
  if (!settings.user.isEmpty()) {
    parts << QStringLiteral("UID=") + braced(settings.user);
    parts << QStringLiteral("PWD=") + braced(settings.password);
  }
  const QString extra = attributes(settings);
  if (!extra.isEmpty()) parts << extra;
  return parts.join(QLatin1Char(';'));
}

}  // namespace dt::db
