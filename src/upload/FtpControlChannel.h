#pragma once

#include "upload/FtpCommand.h"
#include "upload/FtpError.h"
#include "upload/FtpReply.h"
#include "upload/FtpReplyParser.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <functional>

namespace dt::upload {

enum class FtpLogDirection { Sent, Received };
// Receives every command as FtpCommand::logText() shows it (the password masked) and every
// reply line, in the order they crossed the wire.
using FtpCommandLog = std::function<void(FtpLogDirection, const QString&)>;

// The control connection: sends command lines and reads whole replies, waiting at most the
// read time-out for each piece of a reply. A time-out, a lost connection or an unreadable
// reply closes the connection, since replies could no longer be matched to commands.
class FtpControlChannel {
 public:
  FtpControlChannel() = default;
  FtpControlChannel(const FtpControlChannel&) = delete;
  FtpControlChannel& operator=(const FtpControlChannel&) = delete;

  void setReadTimeout(int milliseconds) { m_readTimeoutMs = milliseconds; }
  void setCommandLog(FtpCommandLog log) { m_log = std::move(log); }

  // Connects over IPv4; throws FtpError (Connect or Timeout).
  void open(const QString& host, quint16 port);
  void send(const FtpCommand& command);
  FtpReply readReply();
  FtpReply exchange(const FtpCommand& command);
  void abort();

  bool isOpen() const;
  QHostAddress localAddress() const { return m_socket.localAddress(); }
  QHostAddress peerAddress() const { return m_socket.peerAddress(); }

 private:
  QString readLine();
  void waitForData();
  [[noreturn]] void fail(FtpErrorKind kind, const QString& message);
  void log(FtpLogDirection direction, const QString& text) const;

  QTcpSocket m_socket;
  FtpReplyParser m_parser;
  int m_readTimeoutMs = 60000;
  FtpCommandLog m_log;
};

}  // namespace dt::upload
