#pragma once

#include "upload/FtpCommand.h"
#include "upload/FtpError.h"
#include "upload/FtpReply.h"
#include "upload/FtpReplyParser.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <functional>

namespace dt::upload {

enum class FtpLogDirection { Sent, Received };
// Receives every command as FtpCommand::logText() shows it (the password masked) and every
// reply line, in the order they crossed the wire.
using FtpCommandLog = std::function<void(FtpLogDirection, const QString&)>;

// The control connection: sends command lines and reads whole replies. All the replies to a
// command must arrive within the read time-out from the moment it was sent (the greeting's
// from the moment of connecting), however the server spreads their bytes over that time. A
// reply of more than kMaxReplyBytes, or of more lines than the parser takes, is refused. A
// time-out, a lost connection or an unreadable or refused reply closes the connection, since
// replies could no longer be matched to commands.
class FtpControlChannel {
 public:
  static constexpr qint64 kMaxReplyBytes = 64 * 1024;

  FtpControlChannel() = default;
  FtpControlChannel(const FtpControlChannel&) = delete;
  FtpControlChannel& operator=(const FtpControlChannel&) = delete;

  void setReadTimeout(int milliseconds) { m_readTimeoutMs = milliseconds; }
  void setCommandLog(FtpCommandLog log) { m_log = std::move(log); }

  // Connects over IPv4; throws FtpError (Connect or Timeout).
  void open(const QString& host, quint16 port);
  // Sends the command and starts its reply's time-out.
  void send(const FtpCommand& command);
  // Starts the time-out anew for a reply that answers something other than a command (the
  // end of a transfer's data).
  void restartReplyTimeout();
  FtpReply readReply();
  FtpReply exchange(const FtpCommand& command);
  void abort();

  bool isOpen() const;
  QHostAddress localAddress() const { return m_socket.localAddress(); }
  QHostAddress peerAddress() const { return m_socket.peerAddress(); }

 private:
  QString readLine();
  void waitForData();
  void checkReplySize(qint64 pendingBytes);
  [[noreturn]] void fail(FtpErrorKind kind, const QString& message);
  void log(FtpLogDirection direction, const QString& text) const;

  QTcpSocket m_socket;
  FtpReplyParser m_parser;
  int m_readTimeoutMs = 60000;
  QDeadlineTimer m_replyDeadline;
  // The bytes of the reply being read so far, line ends included.
  qint64 m_replyBytes = 0;
  FtpCommandLog m_log;
};

}  // namespace dt::upload
