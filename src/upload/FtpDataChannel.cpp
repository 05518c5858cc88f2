/*
 * Opens the data connection of one transfer, either by listening for the server (listen, then
 * waitUntilOpen) or by connecting out (connectTo), then writes the bytes and closes to mark the
 * end. A failure in listen, connectTo, waitUntilOpen, write or finish throws a Transfer error, and
 * the destructor aborts both socket and listener.
 */
#include "upload/FtpDataChannel.h"

#include "upload/FtpError.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

namespace dt::upload {

namespace {

[[noreturn]] void transferError(const QString& message) {
  throw FtpError(FtpErrorKind::Transfer, message);
}

}  // namespace

FtpDataChannel::FtpDataChannel(int connectTimeoutMs, int ioTimeoutMs)
    : m_connectTimeoutMs(connectTimeoutMs), m_ioTimeoutMs(ioTimeoutMs) {}

FtpDataChannel::~FtpDataChannel() { abort(); }

QString FtpDataChannel::listen(const QHostAddress& localAddress, const QHostAddress& server) {
  m_server = server;
  // Only one connection is wanted; a second one would be someone else's.
  m_listener.setMaxPendingConnections(1);
  // Port 0 lets the system pick a free port, which serverPort() then reports.
  if (!m_listener.listen(localAddress, 0)) {
    transferError(
        QStringLiteral("無法開啟 FTP 資料連線的接聽埠 (%1)").arg(m_listener.errorString()));
  }
  return portArgument(localAddress, m_listener.serverPort());
}

void FtpDataChannel::connectTo(const QHostAddress& host, quint16 port) {
  m_socket = std::make_unique<QTcpSocket>();
  m_socket->connectToHost(host, port);
  if (!m_socket->waitForConnected(m_connectTimeoutMs)) {
    const QString reason = m_socket->errorString();
    abort();
    transferError(QStringLiteral("無法建立 FTP 資料連線 (%1)").arg(reason));
  }
}

void FtpDataChannel::waitUntilOpen() {
  if (m_socket) return;
  // One deadline covers the whole wait, so connections turned away from other hosts do not restart
  // the connect time-out.
  const QDeadlineTimer deadline(m_connectTimeoutMs);
  while (!m_socket) {
    if (!m_listener.hasPendingConnections() &&
        !m_listener.waitForNewConnection(static_cast<int>(deadline.remainingTime()))) {
      abort();
      transferError(
          QStringLiteral("FTP 伺服器 %1 秒內沒有建立資料連線").arg(m_connectTimeoutMs / 1000.0));
    }
    std::unique_ptr<QTcpSocket> socket(m_listener.nextPendingConnection());
    // nextPendingConnection() can return null; the loop then waits again under the same deadline.
    if (!socket) continue;
    // Taken out of the listener's ownership so that the unique_ptr alone frees it.
    socket->setParent(nullptr);
    // An IPv4-mapped IPv6 peer counts as equal to its plain IPv4 form.
    if (socket->peerAddress().isEqual(m_server, QHostAddress::ConvertV4MappedToIPv4)) {
      m_socket = std::move(socket);
    } else {
      socket->abort();
    }
  }
  m_listener.close();
}

void FtpDataChannel::write(const QByteArray& bytes) {
  if (!m_socket) transferError(QStringLiteral("FTP 資料連線尚未建立"));
  m_socket->write(bytes);
  while (m_socket->bytesToWrite() > 0) {
    if (m_socket->state() != QAbstractSocket::ConnectedState ||
        !m_socket->waitForBytesWritten(m_ioTimeoutMs)) {
      const QString reason = m_socket->errorString();
      abort();
      transferError(QStringLiteral("FTP 資料傳送中斷 (%1)").arg(reason));
    }
  }
}

void FtpDataChannel::finish() {
  if (!m_socket) return;
  m_socket->disconnectFromHost();
  // A socket already unconnected needs no wait; otherwise the close must complete within the I/O
  // time-out.
  if (m_socket->state() != QAbstractSocket::UnconnectedState &&
      !m_socket->waitForDisconnected(m_ioTimeoutMs)) {
    const QString reason = m_socket->errorString();
    abort();
    transferError(QStringLiteral("FTP 資料連線無法正常結束 (%1)").arg(reason));
  }
  m_socket.reset();
}

void FtpDataChannel::abort() {
  if (m_socket) m_socket->abort();
  m_socket.reset();
  m_listener.close();
}

// A non-IPv4 address converts to 0 and reads 0,0,0,0; port 5001 ends the argument as 19,137, since
// 19 * 256 + 137 = 5001.
QString FtpDataChannel::portArgument(const QHostAddress& address, quint16 port) {
  const quint32 ip = address.toIPv4Address();
  return QStringLiteral("%1,%2,%3,%4,%5,%6")
      .arg((ip >> 24) & 0xff)
      .arg((ip >> 16) & 0xff)
      .arg((ip >> 8) & 0xff)
      .arg(ip & 0xff)
      .arg(port >> 8)
      .arg(port & 0xff);
}

// Only the last two numbers are used; the host numbers must match but are ignored, so
// "(1,2,3,4,19,137)" gives 19 * 256 + 137 = 5001.
quint16 FtpDataChannel::passivePort(const QString& replyText) {
  static const QRegularExpression numbers(
      QStringLiteral("(\\d{1,3}),(\\d{1,3}),(\\d{1,3}),(\\d{1,3}),(\\d{1,3}),(\\d{1,3})"));
  const QRegularExpressionMatch match = numbers.match(replyText);
  if (!match.hasMatch()) return 0;
  const int high = match.captured(5).toInt();
  const int low = match.captured(6).toInt();
  // Three digits allow up to 999, so a value over 255 yields 0.
  if (high > 255 || low > 255) return 0;
  return static_cast<quint16>(high * 256 + low);
}

}  // namespace dt::upload
