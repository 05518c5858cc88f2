#pragma once

#include <QString>
#include <stdexcept>

namespace dt::upload {

// What went wrong, so that callers can tell a refusal they expect (a missing directory is a
// plain `false` from FtpClient::changeDir) from a connection that can no longer be trusted.
enum class FtpErrorKind {
  InvalidName,     // a name or an argument held CR or LF; nothing reached the wire
  LocalFile,       // the local file could not be read; nothing reached the wire
  NotConnected,    // the operation needs an open (or logged-in) connection
  Connect,         // the server could not be reached
  Timeout,         // no reply within the read time-out; the connection was closed
  ConnectionLost,  // the server closed the control connection
  Protocol,        // a reply we cannot read, or a reply code the command does not allow
  Refused,         // the server refused the command (4xx/5xx); the connection stays usable
  Transfer,        // the data connection did not open in time, broke, or the transfer failed
};

// An FTP failure. The message never holds the password; replyCode() is the server's last
// reply code when the failure came with one, 0 otherwise.
class FtpError : public std::runtime_error {
 public:
  FtpError(FtpErrorKind kind, const QString& message, int replyCode = 0);

  FtpErrorKind kind() const { return m_kind; }
  QString message() const { return m_message; }
  int replyCode() const { return m_replyCode; }

 private:
  FtpErrorKind m_kind;
  QString m_message;
  int m_replyCode;
};

}  // namespace dt::upload
