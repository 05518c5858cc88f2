#pragma once

#include "upload/FtpControlChannel.h"
#include "upload/FtpError.h"

#include <QString>
#include <functional>

class QFile;

namespace dt::upload {

class FtpDataChannel;

struct FtpClientOptions {
  // The longest wait for a command's replies, from sending it to its last byte (for the
  // greeting from connecting, for a store's last reply from the end of the data); also the
  // longest wait for a data write to make progress.
  int readTimeoutMs = 60000;
  // The longest wait for the server to open (active) or accept (passive) a data connection.
  int dataTimeoutMs = 10000;
  // Active mode (PORT) unless set: the e-invoice service centre expects the server to connect
  // back.
  bool passive = false;
};

// Work of the caller's that a store runs while the server is busy with it, so that the two
// overlap instead of taking turns. Each runs at most once and must not use the client; one
// that throws leaves the connection closed (a reply was still owed) and the error passes on.
struct FtpStoreOverlap {
  // After the data connection is asked for, while the server sets it up and answers.
  std::function<void()> whileConnecting;
  // After the file's bytes are sent, while the server stores them and confirms the transfer.
  std::function<void()> whileConfirming;
};

enum class FtpState { Disconnected, Connected, LoggedIn };

// A small blocking FTP client for uploading text files: every call returns when the server
// has answered, so the upload reads step by step. Errors are FtpError; the only refusal that
// is an ordinary outcome is a directory that cannot be entered (changeDir returns false).
class FtpClient {
 public:
  explicit FtpClient(FtpClientOptions options = {});
  ~FtpClient();
  FtpClient(const FtpClient&) = delete;
  FtpClient& operator=(const FtpClient&) = delete;

  void setOptions(const FtpClientOptions& options) { m_options = options; }
  const FtpClientOptions& options() const { return m_options; }
  void setCommandLog(FtpCommandLog log);

  // Connects (IPv4) and reads the greeting; an open connection is dropped first.
  void connectToHost(const QString& host, quint16 port = 21);
  // USER, then PASS when asked for, then TYPE A. Throws FtpError (Refused for a rejected
  // login, with the server's code) on anything but success.
  void login(const QString& user, const QString& password);
  // CWD: true when entered; false when the server refuses (any 4xx or 5xx), the directory
  // being missing, barred or busy. Throws FtpError for a lost connection (421 included), a
  // time-out or any other reply.
  bool changeDir(const QString& directory);
  // CDUP; throws FtpError when the server does not move to the parent directory.
  void cdup();
  // STOR (never APPE) of a local file in ASCII form (every line ending CRLF). Throws FtpError:
  // LocalFile / InvalidName before anything is sent, Refused when the server refuses the
  // store, Transfer when the data connection fails or the server reports a failed transfer.
  void storeFile(const QString& localPath, const QString& remoteName,
                 const FtpStoreOverlap& overlap = {});
  // QUIT and close. Never throws; true when the server said goodbye (221).
  bool quit();
  // Closes at once without QUIT.
  void abort();

  bool isConnected() const;
  bool isLoggedIn() const { return isConnected() && m_state == FtpState::LoggedIn; }
  FtpState state() const { return isConnected() ? m_state : FtpState::Disconnected; }
  // The code of the last reply read, 0 before any.
  int lastReplyCode() const { return m_lastReplyCode; }

 private:
  FtpReply command(const FtpCommand& command);
  FtpReply readReply();
  void requireState(FtpState state) const;
  // Refused for a 4xx/5xx reply, otherwise a protocol error.
  [[noreturn]] void refused(const QString& what, const QString& verb, const FtpReply& reply);
  [[noreturn]] void unexpected(const QString& verb, const FtpReply& reply);
  void prepareData(FtpDataChannel& data, const std::function<void()>& whileConnecting);
  void runOverlap(const std::function<void()>& work);
  void sendFile(QFile& file, FtpDataChannel& data);
  void finishStore(const QString& remoteName);
  [[noreturn]] void failTransfer(const FtpError& cause);

  FtpClientOptions m_options;
  FtpControlChannel m_control;
  FtpState m_state = FtpState::Disconnected;
  int m_lastReplyCode = 0;
};

}  // namespace dt::upload
