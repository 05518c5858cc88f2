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
  const QStringList ownNames = attributeNames(own);
  QStringList merged;
  for (const QString& attribute : defaultOdbcAttributes(driver(settings)).split(QLatin1Char(';'))) {
    const QString name = attribute.section(QLatin1Char('='), 0, 0).trimmed();
    if (!name.isEmpty() && !ownNames.contains(name, Qt::CaseInsensitive)) merged << attribute;
  }
  if (!own.isEmpty()) merged << own;
  return merged.join(QLatin1Char(';'));
}

QStringList OdbcConnectionString::attributeNames(const QString& attributes) {
  // KEY=value pairs split by semicolons; a value in braces may hold semicolons and "}}"
  // stands for a brace inside it.
  QStringList names;
  QString pair;
  bool inBraces = false;
  for (qsizetype i = 0; i <= attributes.size(); ++i) {
    const QChar c = i < attributes.size() ? attributes.at(i) : QLatin1Char(';');
    if (inBraces) {
      if (c == QLatin1Char('}')) {
        const bool doubled = i + 1 < attributes.size() && attributes.at(i + 1) == c;
        if (doubled) ++i;
        inBraces = doubled;
      }
      continue;
    }
    if (c == QLatin1Char('{')) inBraces = true;
    if (c != QLatin1Char(';')) {
      pair += c;
      continue;
    }
    const QString name = pair.section(QLatin1Char('='), 0, 0).trimmed();
    if (pair.contains(QLatin1Char('=')) && !name.isEmpty()) names << name;
    pair.clear();
  }
  return names;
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
