#pragma once

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

namespace dt::upload {

// The data connection of one transfer. Active mode listens on the control connection's local
// address and waits for the server to connect back, taking only a connection from the
// control connection's peer (anyone else could connect first and be handed the file);
// passive mode connects to the port the server named, on the control connection's peer
// (never to the address in the reply, which a hostile or mis-configured server could point
// anywhere).
class FtpDataChannel {
 public:
  FtpDataChannel(int connectTimeoutMs, int ioTimeoutMs);
  FtpDataChannel(const FtpDataChannel&) = delete;
  FtpDataChannel& operator=(const FtpDataChannel&) = delete;
  ~FtpDataChannel();

  // Active mode: starts listening and returns the PORT argument "h1,h2,h3,h4,p1,p2". Only a
  // connection from `server` is taken.
  QString listen(const QHostAddress& localAddress, const QHostAddress& server);
  // Passive mode: connects to host:port; throws FtpError (Transfer) on failure.
  void connectTo(const QHostAddress& host, quint16 port);
  // Waits for the data connection to be there; throws FtpError (Transfer) after the
  // connect time-out. In active mode a connection from another host is closed at once and
  // the wait goes on.
  void waitUntilOpen();
  // Sends bytes and waits until they have left; throws FtpError (Transfer).
  void write(const QByteArray& bytes);
  // Closes after the last byte has gone, which tells the server the file is complete.
  void finish();
  void abort();

  // "h1,h2,h3,h4,p1,p2" of an IPv4 address and a port.
  static QString portArgument(const QHostAddress& address, quint16 port);
  // The port of a 227 reply's "(h1,h2,h3,h4,p1,p2)"; 0 when the text holds none.
  static quint16 passivePort(const QString& replyText);

 private:
  int m_connectTimeoutMs;
  int m_ioTimeoutMs;
  QTcpServer m_listener;
  QHostAddress m_server;
  std::unique_ptr<QTcpSocket> m_socket;
};

}  // namespace dt::upload
