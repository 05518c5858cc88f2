#include "db/odbc/OdbcConnectionString.h"

#include "db/DbError.h"
#include "db/odbc/OdbcDefaults.h"

#include <QDir>

namespace dt::db {

QString OdbcConnectionString::braced(const QString& value, const QString& driver,
                                     const QString& keyword) {
  QString inner = value;
  if (isFreeTdsDriver(driver)) {
    if (inner.contains(QStringLiteral("};"))) {
      throw DbError(QStringLiteral("FreeTDS 的連線字串無法表示含「};」的 %1 值")
                        .arg(keyword.isEmpty() ? QStringLiteral("連線") : keyword));
    }
  } else {
    inner.replace(QLatin1Char('}'), QStringLiteral("}}"));
  }
  return QLatin1Char('{') + inner + QLatin1Char('}');
}

QString OdbcConnectionString::pair(const QString& keyword, const QString& value,
                                   const QString& driver) {
  return keyword + QLatin1Char('=') + braced(value, driver, keyword);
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
    return pair(QStringLiteral("SERVER"), host, driver) + QLatin1Char(';') +
           pair(QStringLiteral("Port"), port, driver);
  }
  return pair(QStringLiteral("SERVER"), server, driver);
}

QString OdbcConnectionString::build(const ConnectionSettings& settings) {
  const QString name = driver(settings);
  // The driver name itself is read by the driver manager, which follows the ODBC rule.
  QStringList parts{QStringLiteral("DRIVER=") + braced(name, QString())};
  if (isSqliteOdbcDriver(name)) {
    parts << QStringLiteral("Database=") + sqliteFile(settings);
  } else {
    parts << serverPart(name, settings.server.trimmed());
    parts << pair(QStringLiteral("DATABASE"), settings.database, name);
  }
  if (!settings.user.isEmpty()) {
    parts << pair(QStringLiteral("UID"), settings.user, name);
    parts << pair(QStringLiteral("PWD"), settings.password, name);
  }
  const QString extra = attributes(settings);
  if (!extra.isEmpty()) parts << extra;
  return parts.join(QLatin1Char(';'));
}

}  // namespace dt::db
