/*
 * Builds command lines for the control connection, refusing CR or LF in the verb or argument at
 * construction so each FtpCommand is one line; wire() gives the bytes sent and logText() the text
 * for logs.
 */
#include "upload/FtpCommand.h"

#include "upload/FtpError.h"

namespace dt::upload {

namespace {

bool holdsLineBreak(const QString& text) {
  return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

}  // namespace

FtpCommand::FtpCommand(const QString& verb, const QString& argument)
    : m_verb(verb), m_argument(argument) {
  // The message names the command only: the argument may be the password.
  if (holdsLineBreak(verb) || holdsLineBreak(argument)) {
    throw FtpError(FtpErrorKind::InvalidName,
                   QStringLiteral("FTP 指令 %1 的名稱含有換行字元，未送出").arg(verb.simplified()));
  }
}

FtpCommand FtpCommand::secret(const QString& verb, const QString& argument) {
  FtpCommand command(verb, argument);
  command.m_secret = true;
  return command;
}

QByteArray FtpCommand::wire() const {
  QString line = m_verb;
  // An empty argument sends the bare verb, as for CDUP, QUIT or PASV.
  if (!m_argument.isEmpty()) line += QLatin1Char(' ') + m_argument;
  return line.toUtf8() + "\r\n";
}

QString FtpCommand::logText() const {
  // A secret command shows four stars whatever its argument, even an empty one.
  if (m_secret) return m_verb + QStringLiteral(" ****");
  if (m_argument.isEmpty()) return m_verb;
  return m_verb + QLatin1Char(' ') + m_argument;
}

}  // namespace dt::upload
