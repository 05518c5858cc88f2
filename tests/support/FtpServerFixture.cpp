#include "support/FtpServerFixture.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <stdexcept>

namespace dt::test {

namespace {

constexpr int kStartMs = 15000;

}  // namespace

FtpServerFixture::FtpServerFixture(const QString& user, const QString& password)
    : m_user(user), m_password(password) {
  if (!m_work.isValid() || !QDir(m_work.path()).mkdir(QStringLiteral("home"))) {
    throw std::runtime_error("no temporary folder for the FTP server");
  }
  m_process.setStandardErrorFile(m_work.filePath(QStringLiteral("server.log")));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The password goes through the environment, not the command line that `ps` shows.
  env.insert(QStringLiteral("DT_FTP_PASSWORD"), m_password);
  env.insert(QStringLiteral("PYTHONUNBUFFERED"), QStringLiteral("1"));
  m_process.setProcessEnvironment(env);
  m_process.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral(DT_SOURCE_DIR "/tests/support/FtpTestServer.py"),
                   QStringLiteral("--home"), homePath(), QStringLiteral("--user"), m_user});
  if (!m_process.waitForStarted(kStartMs)) {
    throw std::runtime_error("cannot start /usr/bin/python3 for the FTP server");
  }
  QByteArray out;
  while (!out.contains('\n') && m_process.waitForReadyRead(kStartMs)) {
    out += m_process.readAllStandardOutput();
  }
  if (!out.startsWith("PORT ")) {
    m_process.kill();
    m_process.waitForFinished();
    throw std::runtime_error("the FTP server did not start: " + serverLog().toStdString());
  }
  m_port = static_cast<quint16>(out.mid(5).trimmed().toUInt());
}

FtpServerFixture::~FtpServerFixture() {
  m_process.kill();
  m_process.waitForFinished(kStartMs);
}

QString FtpServerFixture::homePath() const { return m_work.filePath(QStringLiteral("home")); }

void FtpServerFixture::makeDir(const QString& relativePath) const {
  if (!QDir(homePath()).mkpath(relativePath)) {
    throw std::runtime_error("cannot create " + relativePath.toStdString());
  }
}

QByteArray FtpServerFixture::fileBytes(const QString& relativePath) const {
  QFile file(QDir(homePath()).filePath(relativePath));
  if (!file.open(QIODevice::ReadOnly)) return {};
  QByteArray bytes = file.readAll();
  if (bytes.isNull()) bytes = QByteArray("");
  return bytes;
}

bool FtpServerFixture::exists(const QString& relativePath) const {
  return QFile::exists(QDir(homePath()).filePath(relativePath));
}

QString FtpServerFixture::serverLog() const {
  QFile log(m_work.filePath(QStringLiteral("server.log")));
  if (!log.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(log.readAll());
}

}  // namespace dt::test
