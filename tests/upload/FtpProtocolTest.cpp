#include "upload/FtpAsciiEncoder.h"
#include "upload/FtpCommand.h"
#include "upload/FtpDataChannel.h"
#include "upload/FtpError.h"
#include "upload/FtpReplyParser.h"

#include <gtest/gtest.h>

#include <QHostAddress>
#include <optional>

namespace dt::upload {
namespace {

struct ReplyCase {
  const char* name;
  QStringList lines;
  int code;
  int lineCount;
};

// Feeds the lines; the reply must complete exactly at the last one.
TEST(FtpReplyParser, CompletesRepliesExactlyAtTheirLastLine) {
  const ReplyCase cases[] = {
      {"single line", {"220 Ready"}, 220, 1},
      {"code alone", {"200"}, 200, 1},
      {"multi-line", {"230-Welcome", "230-second", "230 Logged in"}, 230, 3},
      {"other codes inside",
       {"211-Features", "550 not the end", " 211 indented", "211 End"},
       211,
       4},
      {"inner line of another form", {"220-hello", "220-", "plain text", "220"}, 220, 4},
      {"multi-line refusal", {"550-No such", "550 directory"}, 550, 2},
  };
  for (const ReplyCase& c : cases) {
    FtpReplyParser parser;
    std::optional<FtpReply> reply;
    for (qsizetype i = 0; i < c.lines.size(); ++i) {
      ASSERT_FALSE(reply) << c.name << ": completed early at line " << i;
      reply = parser.feed(c.lines[i]);
    }
    ASSERT_TRUE(reply) << c.name;
    EXPECT_EQ(reply->code, c.code) << c.name;
    EXPECT_EQ(reply->lines.size(), c.lineCount) << c.name;
    EXPECT_FALSE(parser.inProgress()) << c.name;
  }
}

TEST(FtpReplyParser, RefusesLinesThatCannotBeginAReply) {
  for (const char* line : {"", "22", "abc def", "2200 x", "099 low", "600 high", "220x"}) {
    FtpReplyParser parser;
    try {
      parser.feed(QString::fromUtf8(line));
      ADD_FAILURE() << "accepted: " << line;
    } catch (const FtpError& error) {
      EXPECT_EQ(error.kind(), FtpErrorKind::Protocol) << line;
    }
  }
}

// A reply runs to at most 100 lines: a server cannot make one grow without end.
TEST(FtpReplyParser, RepliesRunToAtMostAHundredLines) {
  for (const int lines : {99, 100, 101, 5000}) {
    SCOPED_TRACE(lines);
    FtpReplyParser parser;
    std::optional<FtpReply> reply;
    try {
      for (int i = 1; i < lines; ++i) {
        ASSERT_FALSE(parser.feed(QStringLiteral("211-line %1").arg(i)));
      }
      reply = parser.feed(QStringLiteral("211 End"));
      EXPECT_LE(lines, 100);
      ASSERT_TRUE(reply);
      EXPECT_EQ(reply->lines.size(), lines);
    } catch (const FtpError& error) {
      EXPECT_GT(lines, 100);
      EXPECT_EQ(error.kind(), FtpErrorKind::Protocol);
    }
    // After a refused reply the parser starts afresh.
    parser.reset();
    reply = parser.feed(QStringLiteral("200 OK"));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->code, 200);
  }
}

TEST(FtpReplyParser, ReplyTextDropsTheCode) {
  FtpReplyParser parser;
  parser.feed(QStringLiteral("550-First"));
  const std::optional<FtpReply> reply = parser.feed(QStringLiteral("550 找不到目錄"));
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->lastText(), QStringLiteral("找不到目錄"));
  EXPECT_TRUE(reply->isRefusal());
}

TEST(FtpCommand, LineBreaksInAnyArgumentAreRefusedAndTheSecretIsNotShown) {
  for (const QString& argument :
       {QStringLiteral("a\r\nDELE b"), QStringLiteral("a\nb"), QStringLiteral("a\rb"),
        QStringLiteral("\n"), QStringLiteral("tail\r")}) {
    try {
      FtpCommand::secret(QStringLiteral("PASS"), argument);
      ADD_FAILURE() << "accepted " << argument.toStdString();
    } catch (const FtpError& error) {
      EXPECT_EQ(error.kind(), FtpErrorKind::InvalidName);
      EXPECT_FALSE(error.message().contains(argument));
      EXPECT_FALSE(QString::fromUtf8(error.what()).contains(argument));
    }
    EXPECT_THROW(FtpCommand(QStringLiteral("CWD"), argument), FtpError);
  }
}

TEST(FtpCommand, WireFormAndLogText) {
  const FtpCommand cwd(QStringLiteral("CWD"), QStringLiteral("發票 C0401"));
  EXPECT_EQ(cwd.wire(), QStringLiteral("CWD 發票 C0401\r\n").toUtf8());
  EXPECT_EQ(cwd.logText(), QStringLiteral("CWD 發票 C0401"));
  EXPECT_EQ(FtpCommand(QStringLiteral("CDUP")).wire(), QByteArray("CDUP\r\n"));
  const FtpCommand pass = FtpCommand::secret(QStringLiteral("PASS"), QStringLiteral("s3cret"));
  EXPECT_EQ(pass.wire(), QByteArray("PASS s3cret\r\n"));
  EXPECT_EQ(pass.logText(), QStringLiteral("PASS ****"));
}

TEST(FtpAsciiEncoder, EveryLineEndsWithOneCrLf) {
  struct Case {
    QList<QByteArray> chunks;
    QByteArray expected;
  };
  const Case cases[] = {
      {{"a\nb\n"}, "a\r\nb\r\n"},
      {{"a\r\nb\r\n"}, "a\r\nb\r\n"},
      {{"a\r\nb\nc"}, "a\r\nb\r\nc"},
      {{"\n\n"}, "\r\n\r\n"},
      {{"a\r", "\nb"}, "a\r\nb"},  // CRLF split between two reads
      {{"a", "\n", "\n"}, "a\r\n\r\n"},
      {{"a\rb"}, "a\rb"},
      {{QStringLiteral("統一發票\n").toUtf8()}, QStringLiteral("統一發票\r\n").toUtf8()},
      {{""}, ""},
  };
  for (const Case& c : cases) {
    FtpAsciiEncoder encoder;
    QByteArray out;
    for (const QByteArray& chunk : c.chunks) out += encoder.encode(chunk);
    EXPECT_EQ(out, c.expected) << c.chunks.join('|').toStdString();
  }
}

TEST(FtpDataChannel, PortArgumentAndPassiveReply) {
  EXPECT_EQ(FtpDataChannel::portArgument(QHostAddress(QStringLiteral("127.0.0.1")), 50021),
            QStringLiteral("127,0,0,1,195,101"));
  EXPECT_EQ(FtpDataChannel::portArgument(QHostAddress(QStringLiteral("192.168.10.254")), 256),
            QStringLiteral("192,168,10,254,1,0"));
  EXPECT_EQ(
      FtpDataChannel::passivePort(QStringLiteral("227 Entering Passive Mode (127,0,0,1,195,101).")),
      50021);
  EXPECT_EQ(FtpDataChannel::passivePort(QStringLiteral("227 =10,0,0,1,4,1")), 1025);
  EXPECT_EQ(FtpDataChannel::passivePort(QStringLiteral("227 Passive")), 0);
  EXPECT_EQ(FtpDataChannel::passivePort(QStringLiteral("227 (1,2,3,4,300,1)")), 0);
}

}  // namespace
}  // namespace dt::upload
