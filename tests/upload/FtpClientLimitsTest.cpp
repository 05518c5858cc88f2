// The FTP client against servers that try to hang it, fill its memory or slip it a data
// connection from elsewhere: each ends in a bounded time with the connection's usual errors.
#include "support/ScriptedFtpServer.h"
#include "upload/FtpClient.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <optional>

namespace dt::upload {
namespace {

using test::FtpFault;
using test::ScriptedFtpServer;

constexpr int kReadTimeoutMs = 1000;

FtpClientOptions shortTimeouts(int readTimeoutMs = kReadTimeoutMs) {
  FtpClientOptions options;
  options.readTimeoutMs = readTimeoutMs;
  options.dataTimeoutMs = 500;
  return options;
}

// A multi-line reply of `lines` lines in all, each `width` bytes before its CRLF.
QByteArray longReply(int code, int lines, int width) {
  QByteArray reply;
  for (int i = 0; i < lines; ++i) {
    QByteArray line = QByteArray::number(code) + (i + 1 < lines ? "-" : " ");
    line += QByteArray(width - line.size(), 'x');
    reply += line + "\r\n";
  }
  return reply;
}

// What became of a connect or a command: the error's kind, none when it went through.
struct Outcome {
  std::optional<FtpErrorKind> error;
  qint64 elapsedMs = 0;
};

template <class Call>
Outcome timed(Call call) {
  Outcome outcome;
  QElapsedTimer clock;
  clock.start();
  try {
    call();
  } catch (const FtpError& error) {
    outcome.error = error.kind();
  }
  outcome.elapsedMs = clock.elapsed();
  return outcome;
}

TEST(FtpClientLimits, RepliesBeyondTheLimitsDropTheConnection) {
  struct Case {
    const char* name;
    QByteArray greeting;
    FtpFault fault;
    std::optional<FtpErrorKind> error;
  };
  const Case cases[] = {
      {"100 lines", longReply(220, 100, 20), FtpFault::Reply, std::nullopt},
      {"101 lines", longReply(220, 101, 20), FtpFault::Reply, FtpErrorKind::Protocol},
      {"60 KB", longReply(220, 30, 2000), FtpFault::Reply, std::nullopt},
      {"80 KB in 40 lines", longReply(220, 40, 2000), FtpFault::Reply, FtpErrorKind::Protocol},
      {"one line of 70 KB", longReply(220, 1, 70 * 1024), FtpFault::Reply, FtpErrorKind::Protocol},
      {"a line that never ends", "220 " + QByteArray(1000, 'x'), FtpFault::Flood,
       FtpErrorKind::Protocol},
      {"lines that never end the reply", "220-more\r\n", FtpFault::Flood, FtpErrorKind::Protocol},
      {"ten preliminary replies", QByteArray("120 Wait.\r\n").repeated(10) + "220 Ready.\r\n",
       FtpFault::Reply, std::nullopt},
      {"eleven preliminary replies", QByteArray("120 Wait.\r\n").repeated(11) + "220 Ready.\r\n",
       FtpFault::Reply, FtpErrorKind::Protocol},
      {"preliminary replies without end", "120 Wait.\r\n", FtpFault::Flood, FtpErrorKind::Protocol},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedFtpServer server;
    server.setGreeting(c.greeting, c.fault);
    FtpClient client(shortTimeouts());
    const Outcome outcome = timed([&] { client.connectToHost(server.host(), server.port()); });
    EXPECT_EQ(outcome.error, c.error);
    if (c.error) {
      EXPECT_FALSE(client.isConnected());
      // Refused on reading, not after the time-out of a server that never stops talking.
      EXPECT_LT(outcome.elapsedMs, kReadTimeoutMs);
      continue;
    }
    client.login(server.user(), server.password());
    EXPECT_TRUE(client.isLoggedIn());
  }
}

// The read time-out runs from the command: a server that keeps a reply coming one byte at a
// time is cut off then, not when (or if ever) the reply is complete.
TEST(FtpClientLimits, ADrippingServerIsCutOffAtTheTimeOut) {
  const QByteArray slowReply = "250 " + QByteArray(100, 'x') + "\r\n";  // 21 s at 200 ms a byte
  struct Case {
    const char* name;
    bool atGreeting;
  };
  for (const Case c : {Case{"greeting", true}, Case{"directory change", false}}) {
    SCOPED_TRACE(c.name);
    ScriptedFtpServer server;
    if (c.atGreeting) {
      server.setGreeting("220" + slowReply.mid(3), FtpFault::Drip);
    } else {
      server.script(QStringLiteral("CWD"), {}, FtpFault::Drip, slowReply);
    }
    FtpClient client(shortTimeouts());
    const Outcome outcome = timed([&] {
      client.connectToHost(server.host(), server.port());
      client.login(server.user(), server.password());
      client.changeDir(QStringLiteral("C0401"));
    });
    EXPECT_EQ(outcome.error, FtpErrorKind::Timeout);
    EXPECT_FALSE(client.isConnected());
    EXPECT_GE(outcome.elapsedMs, kReadTimeoutMs);
    EXPECT_LT(outcome.elapsedMs, 2 * kReadTimeoutMs + 500);
  }
}

TEST(FtpClientLimits, ASlowReplyThatEndsWithinTheTimeOutIsRead) {
  ScriptedFtpServer server;
  server.script(QStringLiteral("CWD"), {}, FtpFault::Drip, "250 OK\r\n");  // 1.6 s
  FtpClient client(shortTimeouts(4000));
  client.connectToHost(server.host(), server.port());
  client.login(server.user(), server.password());
  EXPECT_TRUE(client.changeDir(QStringLiteral("C0401")));
  EXPECT_TRUE(client.changeDir(QStringLiteral("SRC")));
  EXPECT_EQ(client.lastReplyCode(), 250);
}

// Active mode: the data connection must come from the host at the other end of the control
// connection (127.0.0.1 here); one from 127.0.0.2 is closed unread and the wait goes on.
TEST(FtpClientLimits, ActiveModeTakesTheDataConnectionOnlyFromTheServer) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("f.xml"));
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<Invoice/>\n");
  }
  struct Case {
    const char* name;
    FtpFault fault;
    std::optional<FtpErrorKind> error;
  };
  const Case cases[] = {
      {"stranger, then the server", FtpFault::StrangerFirst, std::nullopt},
      {"stranger only", FtpFault::StrangerOnly, FtpErrorKind::Transfer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedFtpServer server;
    server.script(QStringLiteral("STOR"), {}, c.fault, {}, 1);
    FtpClient client(shortTimeouts());
    client.connectToHost(server.host(), server.port());
    client.login(server.user(), server.password());
    const Outcome outcome = timed([&] { client.storeFile(path, QStringLiteral("f.xml")); });
    EXPECT_EQ(outcome.error, c.error);
    const QList<test::StrangerVisit> visits = server.strangerVisits();
    ASSERT_EQ(visits.size(), 1);
    ASSERT_TRUE(visits[0].connected) << "127.0.0.2 could not reach the client";
    EXPECT_TRUE(visits[0].closedByClient);
    EXPECT_TRUE(visits[0].received.isEmpty()) << visits[0].received.toStdString();
    EXPECT_EQ(server.storedFiles().value(QStringLiteral("/f.xml")),
              c.error ? QByteArray() : QByteArray("<Invoice/>\r\n"));
  }
}

}  // namespace
}  // namespace dt::upload
