// The store operation of FtpClient: data connection, STOR, file bytes and the final reply.
#include "upload/FtpAsciiEncoder.h"
#include "upload/FtpClient.h"
#include "upload/FtpDataChannel.h"

#include <QFile>

namespace dt::upload {

namespace {

constexpr qint64 kChunkBytes = 64 * 1024;

}  // namespace

void FtpClient::storeFile(const QString& localPath, const QString& remoteName,
                          const FtpStoreOverlap& overlap) {
  requireState(FtpState::LoggedIn);
  const FtpCommand store(QStringLiteral("STOR"), remoteName);
  QFile file(localPath);
  if (!file.open(QIODevice::ReadOnly)) {
    throw FtpError(FtpErrorKind::LocalFile,
                   QStringLiteral("無法讀取檔案 %1 (%2)").arg(localPath, file.errorString()));
  }
  FtpDataChannel data(m_options.dataTimeoutMs, m_options.readTimeoutMs);
  prepareData(data, overlap.whileConnecting);
  const FtpReply start = command(store);
  if (!start.isPreliminary()) {
    refused(QStringLiteral("FTP 伺服器拒絕存入檔案 %1").arg(remoteName), QStringLiteral("STOR"),
            start);
  }
  try {
    data.waitUntilOpen();
    sendFile(file, data);
    data.finish();
    // The server's final reply answers the end of the data, however long the bytes took.
    m_control.restartReplyTimeout();
  } catch (const FtpError& error) {
    failTransfer(error);
  }
  runOverlap(overlap.whileConfirming);
  finishStore(remoteName);
}

void FtpClient::prepareData(FtpDataChannel& data, const std::function<void()>& whileConnecting) {
  const bool passive = m_options.passive;
  m_control.send(passive
                     ? FtpCommand(QStringLiteral("PASV"))
                     : FtpCommand(QStringLiteral("PORT"),
                                  data.listen(m_control.localAddress(), m_control.peerAddress())));
  runOverlap(whileConnecting);
  const FtpReply reply = readReply();
  const QString verb = passive ? QStringLiteral("PASV") : QStringLiteral("PORT");
  if (reply.isRefusal())
    refused(QStringLiteral("FTP 伺服器拒絕建立資料連線 (%1)").arg(verb), verb, reply);
  if (!passive && reply.isCompletion()) return;
  const quint16 port = reply.code == 227 ? FtpDataChannel::passivePort(reply.lines.join(' ')) : 0;
  if (port == 0) unexpected(verb, reply);
  data.connectTo(m_control.peerAddress(), port);
}

void FtpClient::runOverlap(const std::function<void()>& work) {
  if (!work) return;
  try {
    work();
  } catch (...) {
    // The server's reply is still owed; without it the next reply would answer the wrong
    // command.
    abort();
    throw;
  }
}

void FtpClient::sendFile(QFile& file, FtpDataChannel& data) {
  FtpAsciiEncoder encoder;
  while (!file.atEnd()) {
    const QByteArray chunk = file.read(kChunkBytes);
    if (chunk.isEmpty()) {
      throw FtpError(
          FtpErrorKind::LocalFile,
          QStringLiteral("讀取檔案 %1 失敗 (%2)").arg(file.fileName(), file.errorString()));
    }
    data.write(encoder.encode(chunk));
  }
}

void FtpClient::finishStore(const QString& remoteName) {
  const FtpReply reply = readReply();
  if (reply.code == 226 || reply.code == 250) return;
  if (reply.isRefusal()) {
    throw FtpError(FtpErrorKind::Transfer,
                   QStringLiteral("FTP 檔案 %1 傳送失敗: %2 %3")
                       .arg(remoteName)
                       .arg(reply.code)
                       .arg(reply.lastText()),
                   reply.code);
  }
  unexpected(QStringLiteral("STOR"), reply);
}

void FtpClient::failTransfer(const FtpError& cause) {
  // The server still owes the reply to STOR. Reading it keeps the connection in step for the
  // next file; a server that stays silent loses the connection instead.
  int code = 0;
  try {
    m_control.restartReplyTimeout();
    if (isConnected()) code = readReply().code;
  } catch (const FtpError&) {
    abort();
  }
  throw FtpError(FtpErrorKind::Transfer, cause.message(), code);
}

}  // namespace dt::upload
