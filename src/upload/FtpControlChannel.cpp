#include "upload/FtpControlChannel.h"

#include "upload/FtpError.h"

namespace dt::upload {

namespace {

// A reply line longer than this is not an FTP reply; stop before it eats the memory.
constexpr qint64 kMaxLineBytes = 64 * 1024;

}  // namespace

void FtpControlChannel::open(const QString& host, quint16 port) {
  abort();
  m_socket.connectToHost(host, port, QIODevice::ReadWrite, QAbstractSocket::IPv4Protocol);
  if (m_socket.waitForConnected(m_readTimeoutMs)) return;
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
  m_socket.write(command.wire());
  while (m_socket.bytesToWrite() > 0) {
    if (!m_socket.waitForBytesWritten(m_readTimeoutMs)) {
      fail(m_socket.error() == QAbstractSocket::SocketTimeoutError ? FtpErrorKind::Timeout
                                                                   : FtpErrorKind::ConnectionLost,
           QStringLiteral("FTP 指令 %1 送出失敗").arg(command.verb()));
    }
  }
}

FtpReply FtpControlChannel::readReply() {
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
    if (m_socket.bytesAvailable() > kMaxLineBytes) {
      fail(FtpErrorKind::Protocol, QStringLiteral("FTP 伺服器回應過長"));
    }
    waitForData();
  }
  QByteArray line = m_socket.readLine();
  while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
  return QString::fromUtf8(line);
}

void FtpControlChannel::waitForData() {
  if (m_socket.state() != QAbstractSocket::ConnectedState) {
    fail(FtpErrorKind::ConnectionLost, QStringLiteral("FTP 伺服器已中斷連線"));
  }
  if (m_socket.waitForReadyRead(m_readTimeoutMs)) return;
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
