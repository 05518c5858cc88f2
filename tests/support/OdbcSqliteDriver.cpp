#include "support/OdbcSqliteDriver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace dt::test {

namespace {

QString driverLibrary() {
  const QStringList candidates{QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so"),
                               QStringLiteral("/usr/lib/aarch64-linux-gnu/odbc/libsqlite3odbc.so"),
                               QStringLiteral("/usr/lib/odbc/libsqlite3odbc.so"),
                               QStringLiteral("/usr/local/lib/libsqlite3odbc.so")};
  for (const QString& path : candidates) {
    if (QFileInfo::exists(path)) return path;
  }
  return {};
}

}  // namespace

bool OdbcSqliteDriver::isRegistered(const QString& driver, const QString& sysIniDir) {
  QProcess odbcinst;
  if (!sysIniDir.isEmpty()) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ODBCSYSINI"), sysIniDir);
    odbcinst.setProcessEnvironment(env);
  }
  odbcinst.start(QStringLiteral("odbcinst"), {QStringLiteral("-q"), QStringLiteral("-d")});
  if (!odbcinst.waitForFinished(10000)) return false;
  const QString listed = QString::fromUtf8(odbcinst.readAllStandardOutput());
  return listed.split(QLatin1Char('\n')).contains(QLatin1Char('[') + driver + QLatin1Char(']'));
}

bool OdbcSqliteDriver::writeRegistration(const QString& dir) {
  const QString library = driverLibrary();
  if (library.isEmpty()) return false;
  QFile ini(QDir(dir).filePath(QStringLiteral("odbcinst.ini")));
  if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const QString text =
      QStringLiteral("[%1]\nDescription=SQLite3 ODBC Driver\nDriver=%2\n").arg(name(), library);
  ini.write(text.toUtf8());
  return true;
}

bool OdbcSqliteDriver::ensureRegistered() {
  static const bool registered = [] {
    if (isRegistered(name())) return true;
    // Kept for the whole process: the driver manager reads the file at every connect.
    static QTemporaryDir dir;
    if (!dir.isValid() || !writeRegistration(dir.path())) return false;
    qputenv("ODBCSYSINI", dir.path().toLocal8Bit());
    return isRegistered(name(), dir.path());
  }();
  return registered;
}

db::ConnectionSettings OdbcSqliteDriver::settings(const QString& file) {
  db::ConnectionSettings s;
  s.server = QStringLiteral("localfile");
  s.database = file;
  s.odbcDriver = name();
  s.loginTimeoutSeconds = 5;
  return s;
}

}  // namespace dt::test
