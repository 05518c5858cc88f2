#pragma once

#include <QByteArray>
#include <QString>

namespace dt::upload {

// One command line of the control connection. The argument is checked when the command is
// made, so a name holding CR or LF can never smuggle a second command onto the wire.
class FtpCommand {
 public:
  // Throws FtpError (InvalidName) when the argument holds CR or LF.
  explicit FtpCommand(const QString& verb, const QString& argument = {});
  // A command whose argument must never be shown (PASS): its log text reads "PASS ****".
  static FtpCommand secret(const QString& verb, const QString& argument);

  const QString& verb() const { return m_verb; }
  // The bytes sent: the line in UTF-8, ended by CRLF.
  QByteArray wire() const;
  // The line as command logs and error messages may show it.
  QString logText() const;

 private:
  QString m_verb;
  QString m_argument;
  bool m_secret = false;
};

}  // namespace dt::upload
