#include "upload/FtpControlChannel.h"

#include "upload/FtpError.h"

#include <climits>

namespace dt::upload {

namespace {

// What the socket takes from the network ahead of the reader: more than one reply may hold,
// so a reply too long is seen before it fills the memory.
constexpr qint64 kReadBufferBytes = 2 * FtpControlChannel::kMaxReplyBytes;

}  // namespace

void FtpControlChannel::open(const QString& host, quint16 port) {
  abort();
  m_socket.setReadBufferSize(kReadBufferBytes);
  m_socket.connectToHost(host, port, QIODevice::ReadWrite, QAbstractSocket::IPv4Protocol);
  if (m_socket.waitForConnected(m_readTimeoutMs)) {
    restartReplyTimeout();
    return;
  }
  const bool timedOut = m_socket.error() == QAbstractSocket::SocketTimeoutError;
  const QString reason = m_socket.errorString();
  m_socket.abort();
  throw FtpError(timedOut ? FtpErrorKind::Timeout : FtpErrorKind::Connect,
                 QStringLiteral("無法連線 FTP 伺服器 %1:%2 (%3)").arg(host).arg(port).arg(reason));
}

void FtpControlChannel::send(const FtpCommand& command) {
  if (!isOpen()) {
    throw FtpError(FtpErrorKind::NotConnected, QStringLiteral("FTP 尚未連線"));
  }
  log(FtpLogDirection::Sent, command.logText());
  restartReplyTimeout();
  m_socket.write(command.wire());
  while (m_socket.bytesToWrite() > 0) {
    if (!m_socket.waitForBytesWritten(m_readTimeoutMs)) {
      fail(m_socket.error() == QAbstractSocket::SocketTimeoutError ? FtpErrorKind::Timeout
                                                                   : FtpErrorKind::ConnectionLost,
           QStringLiteral("FTP 指令 %1 送出失敗").arg(command.verb()));
    }
  }
}

void FtpControlChannel::restartReplyTimeout() { m_replyDeadline.setRemainingTime(m_readTimeoutMs); }

FtpReply FtpControlChannel::readReply() {
  m_replyBytes = 0;
  for (;;) {
    const QString line = readLine();
    log(FtpLogDirection::Received, line);
    try {
      if (std::optional<FtpReply> reply = m_parser.feed(line)) return *reply;
    } catch (const FtpError& error) {
      fail(error.kind(), error.message());
    }
  }
}

FtpReply FtpControlChannel::exchange(const FtpCommand& command) {
  send(command);
  return readReply();
}

void FtpControlChannel::abort() {
  m_socket.abort();
  m_parser.reset();
}

bool FtpControlChannel::isOpen() const {
  return m_socket.state() == QAbstractSocket::ConnectedState;
}

QString FtpControlChannel::readLine() {
  while (!m_socket.canReadLine()) {
    checkReplySize(m_socket.bytesAvailable());
    waitForData();
  }
  // Bounded by the read buffer; a line that takes the reply over its size is refused whole.
  QByteArray line = m_socket.readLine();
  m_replyBytes += line.size();
  checkReplySize(0);
  while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
  return QString::fromUtf8(line);
}

void FtpControlChannel::checkReplySize(qint64 pendingBytes) {
  if (m_replyBytes + pendingBytes > kMaxReplyBytes) {
    fail(FtpErrorKind::Protocol, QStringLiteral("FTP 伺服器回應過長"));
  }
}

void FtpControlChannel::waitForData() {
  if (m_socket.state() != QAbstractSocket::ConnectedState) {
    fail(FtpErrorKind::ConnectionLost, QStringLiteral("FTP 伺服器已中斷連線"));
  }
  // Never more than what is left of the reply's time: a server that sends a byte now and
  // then does not get the whole time-out again with each one.
  const int left =
      static_cast<int>(qBound<qint64>(0, m_replyDeadline.remainingTime(), qint64{INT_MAX}));
  if (m_socket.waitForReadyRead(left)) return;
  if (m_socket.error() == QAbstractSocket::SocketTimeoutError &&
      m_socket.state() == QAbstractSocket::ConnectedState) {
    fail(FtpErrorKind::Timeout,
         QStringLiteral("FTP 伺服器 %1 秒內沒有回應").arg(m_readTimeoutMs / 1000.0));
  }
  // The server may have sent its last words and closed; canReadLine() decides.
  if (!m_socket.canReadLine()) {
    fail(FtpErrorKind::ConnectionLost, QStringLiteral("FTP 伺服器已中斷連線"));
  }
}

void FtpControlChannel::fail(FtpErrorKind kind, const QString& message) {
  abort();
  throw FtpError(kind, message);
}

void FtpControlChannel::log(FtpLogDirection direction, const QString& text) const {
  if (m_log) m_log(direction, text);
}

}  // namespace dt::upload
