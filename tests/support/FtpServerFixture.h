#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace dt::test {

// A real FTP server (pyftpdlib run by Debian's /usr/bin/python3) on a free port of 127.0.0.1,
// serving a fresh temporary home folder to one user with full rights. It accepts connections
// when the constructor returns and is killed by the destructor. Active mode works: the server
// connects back to 127.0.0.1.
class FtpServerFixture {
 public:
  // Throws std::runtime_error when the server does not come up.
  explicit FtpServerFixture(const QString& user = QStringLiteral("dtftp"),
                            const QString& password = QStringLiteral("Ftp-Pa55!"));
  ~FtpServerFixture();
  FtpServerFixture(const FtpServerFixture&) = delete;
  FtpServerFixture& operator=(const FtpServerFixture&) = delete;

  QString host() const { return QStringLiteral("127.0.0.1"); }
  quint16 port() const { return m_port; }
  const QString& user() const { return m_user; }
  const QString& password() const { return m_password; }
  QString homePath() const;

  // Creates a directory (and its parents) under the home folder; "a/b/c" style.
  void makeDir(const QString& relativePath) const;
  // The bytes of a file stored under the home folder, or a null array when missing.
  QByteArray fileBytes(const QString& relativePath) const;
  bool exists(const QString& relativePath) const;
  // What the server logged so far (commands with the password masked by pyftpdlib).
  QString serverLog() const;

 private:
  QString m_user;
  QString m_password;
  // Holds the served folder "home" and the server's log, which is kept out of a pipe that
  // nobody drains.
  QTemporaryDir m_work;
  QProcess m_process;
  quint16 m_port = 0;
};

}  // namespace dt::test
