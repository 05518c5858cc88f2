#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

class QThread;

namespace dt::test {

// What the scripted server does with a command that one of its rules matches.
enum class FtpFault {
  Reply,          // sends the rule's raw reply (one or more CRLF-ended lines) and goes on
  Silence,        // answers nothing and goes on reading
  Drop,           // closes the control connection at once
  BreakTransfer,  // STOR: 150, takes a first part of the data, cuts the data connection, 426
  NeverConnect,   // STOR: 150, then never opens or accepts the data connection, says nothing
  Drip,           // sends the rule's reply one byte every kDripIntervalMs, then goes on
  Flood,          // sends the rule's reply again and again until the client leaves (or
                  // kFloodLimitMs have passed, so that a client that never stops still ends)
  StrangerFirst,  // STOR (active mode): 150, a connection from 127.0.0.2 to the client's port
                  // first, then the real data connection from 127.0.0.1 and a normal store
  StrangerOnly,   // STOR (active mode): 150, the connection from 127.0.0.2 only, says nothing
};

constexpr int kDripIntervalMs = 200;
constexpr int kFloodLimitMs = 10000;

// A data connection opened from another host (127.0.0.2) than the control connection's: what
// the client sent over it, and whether the client closed it (rather than leaving it hanging).
struct StrangerVisit {
  bool connected = false;
  bool closedByClient = false;
  QByteArray received;
};

// An FTP server on 127.0.0.1 whose answers the test writes. It runs in its own thread with
// blocking sockets, so it keeps serving while the client under test blocks in its waits.
// Commands without a rule get the answers of a well-behaved server: one user and password,
// every directory exists, STOR over active (PORT) or passive (PASV) data connections keeps
// the bytes as they arrived. Sessions are served one after the other.
class ScriptedFtpServer {
 public:
  explicit ScriptedFtpServer(const QString& user = QStringLiteral("dtftp"),
                             const QString& password = QStringLiteral("Ftp-Pa55!"));
  ~ScriptedFtpServer();
  ScriptedFtpServer(const ScriptedFtpServer&) = delete;
  ScriptedFtpServer& operator=(const ScriptedFtpServer&) = delete;

  QString host() const { return QStringLiteral("127.0.0.1"); }
  quint16 port() const { return m_port; }
  const QString& user() const { return m_user; }
  const QString& password() const { return m_password; }

  // Adds a rule. The first rule whose verb matches (any case) and whose argument matches
  // (exactly; an empty argument matches any) decides. A rule with `times` > 0 is used up after
  // that many commands; later commands fall through to the next rule or the default.
  void script(const QString& verb, const QString& argument, FtpFault fault,
              const QByteArray& reply = {}, int times = 0);
  // Shorthand for FtpFault::Reply.
  void reply(const QString& verb, const QString& argument, const QByteArray& raw, int times = 0);
  // Replaces the greeting ("220 ..." by default), sent as `fault` says (Reply, Drip or Flood).
  void setGreeting(const QByteArray& raw, FtpFault fault = FtpFault::Reply);

  // Every command line received, as it came (also PASS with its password: this is the wire).
  QStringList commands() const;
  // The first word of every command line, upper case.
  QStringList verbs() const;
  // Files stored by complete transfers: "/dir/sub/name" -> the bytes as they arrived.
  QMap<QString, QByteArray> storedFiles() const;
  // The host of every PORT command, as "a.b.c.d".
  QStringList portHosts() const;
  int sessionCount() const;
  // The stranger connections of StrangerFirst and StrangerOnly, in order.
  QList<StrangerVisit> strangerVisits() const;
  // Waits until at least `count` commands have arrived; false after timeoutMs.
  bool waitForCommands(int count, int timeoutMs) const;

  // Used by the server thread.
  struct Rule {
    QString verb;
    QString argument;
    FtpFault fault = FtpFault::Reply;
    QByteArray reply;
    int remaining = 0;
  };
  struct Shared {
    mutable QMutex mutex;
    QList<Rule> rules;
    QByteArray greeting = "220 Scripted FTP server ready.\r\n";
    FtpFault greetingFault = FtpFault::Reply;
    QList<StrangerVisit> strangers;
    QStringList commands;
    QMap<QString, QByteArray> files;
    QStringList portHosts;
    int sessions = 0;
    std::atomic<bool> stop{false};
  };

 private:
  QString m_user;
  QString m_password;
  quint16 m_port = 0;
  std::shared_ptr<Shared> m_shared;
  std::unique_ptr<QThread> m_thread;
};

}  // namespace dt::test
