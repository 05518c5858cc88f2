#include "upload/FtpClient.h"

#include "upload/FtpAsciiEncoder.h"
#include "upload/FtpDataChannel.h"

#include <QFile>

namespace dt::upload {

namespace {

// "Service not available, closing control connection": the server is gone either way.
constexpr int kClosing = 421;
// Preliminary replies (1xx) one command may get before its real one; a server that sends
// more is not going to answer.
constexpr int kMaxPreliminaryReplies = 10;

QString codeText(const FtpReply& reply) {
  return QStringLiteral("%1 %2").arg(reply.code).arg(reply.lastText());
}

}  // namespace

FtpClient::FtpClient(FtpClientOptions options) : m_options(options) {}

FtpClient::~FtpClient() { abort(); }

void FtpClient::setCommandLog(FtpCommandLog log) { m_control.setCommandLog(std::move(log)); }

void FtpClient::connectToHost(const QString& host, quint16 port) {
  abort();
  m_lastReplyCode = 0;
  m_control.setReadTimeout(m_options.readTimeoutMs);
  m_control.open(host, port);
  FtpReply greeting = readReply();
  // 120 announces that the real greeting follows later.
  for (int preliminary = 1; greeting.isPreliminary(); ++preliminary) {
    if (preliminary > kMaxPreliminaryReplies) unexpected(QStringLiteral("連線"), greeting);
    greeting = readReply();
  }
  if (greeting.code == 220) {
    m_state = FtpState::Connected;
    return;
  }
  abort();
  refused(QStringLiteral("FTP 伺服器拒絕連線"), QStringLiteral("連線"), greeting);
}

void FtpClient::login(const QString& user, const QString& password) {
  requireState(FtpState::Connected);
  // Both lines are checked before the first is sent, so a bad password sends nothing either.
  const FtpCommand userCommand(QStringLiteral("USER"), user);
  const FtpCommand passCommand = FtpCommand::secret(QStringLiteral("PASS"), password);
  const FtpReply reply = command(userCommand);
  if (reply.code == 331) {
    const FtpReply passReply = command(passCommand);
    if (passReply.code != 230 && passReply.code != 202) {
      refused(QStringLiteral("FTP 登入失敗"), QStringLiteral("PASS"), passReply);
    }
  } else if (reply.code != 230) {
    refused(QStringLiteral("FTP 登入失敗"), QStringLiteral("USER"), reply);
  }
  const FtpReply type = command(FtpCommand(QStringLiteral("TYPE"), QStringLiteral("A")));
  if (!type.isCompletion()) {
    refused(QStringLiteral("FTP 伺服器拒絕 ASCII 傳輸模式"), QStringLiteral("TYPE"), type);
  }
  m_state = FtpState::LoggedIn;
}

bool FtpClient::changeDir(const QString& directory) {
  requireState(FtpState::LoggedIn);
  const FtpReply reply = command(FtpCommand(QStringLiteral("CWD"), directory));
  if (reply.isCompletion()) return true;
  // Busy, barred or missing: a directory the server will not enter now cannot take files now.
  // (421, the server closing the connection, never gets here: it is a lost connection.)
  if (reply.isRefusal()) return false;
  unexpected(QStringLiteral("CWD"), reply);
}

void FtpClient::cdup() {
  requireState(FtpState::LoggedIn);
  const FtpReply reply = command(FtpCommand(QStringLiteral("CDUP")));
  if (reply.isCompletion()) return;
  refused(QStringLiteral("FTP 無法回到上層目錄"), QStringLiteral("CDUP"), reply);
}

bool FtpClient::quit() {
  bool saidGoodbye = false;
  if (isConnected()) {
    try {
      saidGoodbye = command(FtpCommand(QStringLiteral("QUIT"))).code == 221;
    } catch (const FtpError&) {
      // Leaving anyway: a server that cannot say goodbye changes nothing for us.
    }
  }
  abort();
  return saidGoodbye;
}

void FtpClient::abort() {
  m_control.abort();
  m_state = FtpState::Disconnected;
}

bool FtpClient::isConnected() const { return m_control.isOpen(); }

FtpReply FtpClient::command(const FtpCommand& command) {
  m_control.send(command);
  return readReply();
}

FtpReply FtpClient::readReply() {
  m_control.setReadTimeout(m_options.readTimeoutMs);
  const FtpReply reply = m_control.readReply();
  m_lastReplyCode = reply.code;
  if (reply.code == kClosing) {
    abort();
    throw FtpError(FtpErrorKind::ConnectionLost,
                   QStringLiteral("FTP 伺服器結束連線: %1").arg(codeText(reply)), reply.code);
  }
  return reply;
}

void FtpClient::requireState(FtpState state) const {
  if (!isConnected()) {
    throw FtpError(FtpErrorKind::NotConnected, QStringLiteral("FTP 尚未連線"));
  }
  if (m_state != state) {
    throw FtpError(FtpErrorKind::NotConnected, state == FtpState::LoggedIn
                                                   ? QStringLiteral("FTP 尚未登入")
                                                   : QStringLiteral("FTP 已經登入"));
  }
}

void FtpClient::refused(const QString& what, const QString& verb, const FtpReply& reply) {
  if (!reply.isRefusal()) unexpected(verb, reply);
  throw FtpError(FtpErrorKind::Refused, QStringLiteral("%1: %2").arg(what, codeText(reply)),
                 reply.code);
}

void FtpClient::unexpected(const QString& verb, const FtpReply& reply) {
  // A reply we did not ask for means we no longer know which reply answers which command.
  abort();
  throw FtpError(FtpErrorKind::Protocol,
                 QStringLiteral("FTP %1 收到非預期的回應: %2").arg(verb, codeText(reply)),
                 reply.code);
}

}  // namespace dt::upload
