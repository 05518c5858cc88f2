// The FTP client against a scripted server: refusals, faults and odd but valid replies.
#include "support/ScriptedFtpServer.h"
#include "upload/FtpClient.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <stdexcept>

namespace dt::upload {
namespace {

using test::FtpFault;
using test::ScriptedFtpServer;

// Short time-outs keep the fault cases quick; nothing here measures time.
FtpClientOptions shortTimeouts() {
  FtpClientOptions options;
  options.readTimeoutMs = 1000;
  options.dataTimeoutMs = 500;
  return options;
}

// Each test gets one scripted server, a temporary folder for local files and a client with the
// short time-outs; every line the client sends or reads is appended to m_log, prefixed "> " when
// sent and "< " when received, so tests can check order and masking.
class FtpClientFaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_local.isValid());
    m_client.setCommandLog([this](FtpLogDirection direction, const QString& text) {
      m_log.append((direction == FtpLogDirection::Sent ? "> " : "< ") + text);
    });
  }

  // The verb lists below show that a login ends after TYPE A, so the tests count on USER, PASS and
  // TYPE having been sent once this returns.
  void connectAndLogin() {
    m_client.connectToHost(m_server.host(), m_server.port());
    m_client.login(m_server.user(), m_server.password());
  }

  // Every call rewrites the same local.xml, so a later call replaces the bytes of an earlier one;
  // a failed open is recorded, but the path is still returned.
  QString localFile(const QByteArray& bytes) {
    const QString path = m_local.filePath(QStringLiteral("local.xml"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  ScriptedFtpServer m_server;
  QTemporaryDir m_local;
  FtpClient m_client{shortTimeouts()};
  QStringList m_log;
};

// Names the call a fault case makes after login; with Login the fault hits during login itself,
// and no further call is made.
enum class Step { Login, ChangeDir, Cdup, Store };

// One row of the fault table: verb is the command the server answers with the fault, kind is the
// expected FtpError kind, replyCode is the code that the error or lastReplyCode must report (0
// where no reply arrived), and stillConnected is the expected isConnected afterwards.
struct FaultCase {
  const char* name;
  const char* verb;
  FtpFault fault;
  QByteArray reply;
  Step step;
  std::optional<FtpErrorKind> kind;  // none: changeDir returns false
  int replyCode;
  bool stillConnected;
};

// Only ChangeDir writes to changed; every other step either returns or throws.
void runStep(FtpClient& client, Step step, const QString& file, bool* changed) {
  switch (step) {
    case Step::Login:
      break;
    case Step::ChangeDir:
      *changed = client.changeDir(QStringLiteral("C0401"));
      break;
    case Step::Cdup:
      client.cdup();
      break;
    case Step::Store:
      client.storeFile(file, QStringLiteral("f.xml"));
      break;
  }
}

// Each case builds its own server and client, so a connection left broken by one case cannot
// affect the next; the table's outcomes show that the commands before the scripted verb must
// succeed.
TEST_F(FtpClientFaultTest, EachFaultEndsWithItsOwnOutcome) {
  using K = FtpErrorKind;
  const QByteArray big(4 * 1024 * 1024, 'x');  // larger than what the server takes first
  const FaultCase cases[] = {
      {"user refused", "USER", FtpFault::Reply, "530 Not allowed.\r\n", Step::Login, K::Refused,
       530, true},
      {"password refused", "PASS", FtpFault::Reply, "530 Login incorrect.\r\n", Step::Login,
       K::Refused, 530, true},
      {"account asked for", "PASS", FtpFault::Reply, "332 Need account.\r\n", Step::Login,
       K::Protocol, 332, false},
      {"ascii refused", "TYPE", FtpFault::Reply, "504 Not implemented.\r\n", Step::Login,
       K::Refused, 504, true},
      {"silent after USER", "USER", FtpFault::Silence, {}, Step::Login, K::Timeout, 0, false},
      {"dropped at PASS", "PASS", FtpFault::Drop, {}, Step::Login, K::ConnectionLost, 0, false},
      {"directory missing", "CWD", FtpFault::Reply, "550 No such directory.\r\n", Step::ChangeDir,
       std::nullopt, 550, true},
      {"directory barred", "CWD", FtpFault::Reply, "553 Not allowed.\r\n", Step::ChangeDir,
       std::nullopt, 553, true},
      {"directory busy", "CWD", FtpFault::Reply, "450 Busy.\r\n", Step::ChangeDir, std::nullopt,
       450, true},
      {"closing at CWD", "CWD", FtpFault::Reply, "421 Shutting down.\r\n", Step::ChangeDir,
       K::ConnectionLost, 421, false},
      {"odd reply to CWD", "CWD", FtpFault::Reply, "150 What?\r\n", Step::ChangeDir, K::Protocol,
       150, false},
      {"silent at CWD", "CWD", FtpFault::Silence, {}, Step::ChangeDir, K::Timeout, 0, false},
      {"dropped at CWD", "CWD", FtpFault::Drop, {}, Step::ChangeDir, K::ConnectionLost, 0, false},
      {"CDUP refused", "CDUP", FtpFault::Reply, "550 No.\r\n", Step::Cdup, K::Refused, 550, true},
      {"PORT refused", "PORT", FtpFault::Reply, "500 Illegal PORT.\r\n", Step::Store, K::Refused,
       500, true},
      {"STOR refused", "STOR", FtpFault::Reply, "553 Not allowed.\r\n", Step::Store, K::Refused,
       553, true},
      {"transfer broken midway",
       "STOR",
       FtpFault::BreakTransfer,
       {},
       Step::Store,
       K::Transfer,
       426,
       true},
      {"never connects back",
       "STOR",
       FtpFault::NeverConnect,
       {},
       Step::Store,
       K::Transfer,
       0,
       false},
      {"silent at STOR", "STOR", FtpFault::Silence, {}, Step::Store, K::Timeout, 0, false},
      {"dropped at STOR", "STOR", FtpFault::Drop, {}, Step::Store, K::ConnectionLost, 0, false},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedFtpServer server;
    server.script(QString::fromUtf8(c.verb), {}, c.fault, c.reply, 1);
    FtpClient client(shortTimeouts());
    client.connectToHost(server.host(), server.port());
    // Starts true, so a changeDir that really returned false can be told apart from one that never
    // ran.
    bool changed = true;
    try {
      client.login(server.user(), server.password());
      runStep(client, c.step, localFile(big), &changed);
      // Reaching this line means nothing was thrown; only the rows without a kind, the CWD
      // refusals, may get here, and they must report false with the refusal's code.
      ASSERT_FALSE(c.kind) << "no error";
      EXPECT_FALSE(changed);
      EXPECT_EQ(client.lastReplyCode(), c.replyCode);
    } catch (const FtpError& error) {
      ASSERT_TRUE(c.kind) << error.message().toStdString();
      EXPECT_EQ(error.kind(), *c.kind) << error.message().toStdString();
      EXPECT_EQ(error.replyCode(), c.replyCode);
      // Error messages must never carry the password, not even for faults raised at PASS.
      EXPECT_FALSE(error.message().contains(server.password()));
    }
    EXPECT_EQ(client.isConnected(), c.stillConnected);
    // No case may leave a file on the server, and that includes the broken transfer of the 4 MiB
    // file.
    EXPECT_TRUE(server.storedFiles().isEmpty());
    // After a case that keeps the connection, a plain CWD must get its own 250; a reply left
    // unread by the fault would otherwise be taken as this command's answer.
    if (c.stillConnected && c.step != Step::Login) {
      // Still in step with the server: the next command gets its own reply.
      EXPECT_TRUE(client.changeDir(QStringLiteral("next")));
      EXPECT_EQ(client.lastReplyCode(), 250);
    }
  }
}

// Whatever the server's reason, a directory it will not enter is one the upload cannot use:
// every refusal is a plain false, and the connection stays in step for the next command.
TEST_F(FtpClientFaultTest, EveryRefusalOfADirectoryChangeIsAMissingDirectory) {
  // The table mixes 4xx and 5xx codes; the last entry is a multi-line reply in which only the
  // final "450 " line ends the reply.
  const QByteArray refusals[] = {
      "450 Directory busy.\r\n", "451 Local error.\r\n",          "452 No space.\r\n",
      "500 Syntax error.\r\n",   "501 Bad argument.\r\n",         "502 Not implemented.\r\n",
      "504 Not for this.\r\n",   "530 Not logged in.\r\n",        "550 No such directory.\r\n",
      "553 Not allowed.\r\n",    "450-Busy\r\n450 try later\r\n",
  };
  for (const QByteArray& refusal : refusals) {
    SCOPED_TRACE(refusal.trimmed().toStdString());
    ScriptedFtpServer server;
    server.reply(QStringLiteral("CWD"), QStringLiteral("C0401"), refusal, 1);
    FtpClient client(shortTimeouts());
    client.connectToHost(server.host(), server.port());
    client.login(server.user(), server.password());
    EXPECT_FALSE(client.changeDir(QStringLiteral("C0401")));
    // left(3) reads the code from the first line, which for the multi-line refusal is the same
    // code as the final line's.
    EXPECT_EQ(client.lastReplyCode(), refusal.left(3).toInt());
    // The refusal must not end the session: the client is still logged in, and the next CWD
    // succeeds.
    ASSERT_TRUE(client.isLoggedIn());
    EXPECT_TRUE(client.changeDir(QStringLiteral("C0501")));
    EXPECT_EQ(client.lastReplyCode(), 250);
  }
}

TEST_F(FtpClientFaultTest, MultiLineRepliesAreReadWholeAndKeepCommandsInStep) {
  // Only a line that starts with the opening code followed by a space ends a reply, so "220-", the
  // "230 ..." line here and the indented " 230" line below all have to be read as text.
  m_server.setGreeting(
      "220-Welcome to the service centre\r\n220-\r\n230 this line is text\r\n220 Ready.\r\n");
  m_server.reply(QStringLiteral("USER"), {},
                 "331-Password please\r\n550 still text\r\n331 Go on.\r\n");
  m_server.reply(QStringLiteral("PASS"), {},
                 "230-Logged in\r\n 230 indented text\r\n230-more\r\n230 Done.\r\n");
  m_server.reply(QStringLiteral("CWD"), QStringLiteral("gone"),
                 "550-No such directory\r\n550 gone\r\n");
  connectAndLogin();
  EXPECT_EQ(m_client.lastReplyCode(), 200);  // TYPE A, not a stray line of the login
  EXPECT_FALSE(m_client.changeDir(QStringLiteral("gone")));
  EXPECT_TRUE(m_client.changeDir(QStringLiteral("there")));
  EXPECT_EQ(m_client.lastReplyCode(), 250);
  // The five verbs in order show that no part of an earlier reply was taken as the answer to a
  // later command.
  EXPECT_EQ(m_server.verbs(), (QStringList{"USER", "PASS", "TYPE", "CWD", "CWD"}));
}

TEST_F(FtpClientFaultTest, LoginAcceptedWithoutPasswordSkipsPass) {
  // A 230 in answer to USER already means logged in, so PASS must not be sent.
  m_server.reply(QStringLiteral("USER"), {}, "230 No password needed.\r\n");
  connectAndLogin();
  EXPECT_TRUE(m_client.isLoggedIn());
  EXPECT_EQ(m_server.verbs(), (QStringList{"USER", "TYPE"}));
}

TEST_F(FtpClientFaultTest, RefusedGreetingFailsTheConnect) {
  // A 421 greeting comes back as ConnectionLost carrying that code, and the client ends up
  // disconnected.
  m_server.setGreeting("421 Too many users.\r\n");
  try {
    m_client.connectToHost(m_server.host(), m_server.port());
    FAIL() << "connected";
  } catch (const FtpError& error) {
    EXPECT_EQ(error.kind(), FtpErrorKind::ConnectionLost);
    EXPECT_EQ(error.replyCode(), 421);
  }
  EXPECT_FALSE(m_client.isConnected());
}

// Six commands go out in order: USER, PASS, TYPE A, PORT, STOR and QUIT; PORT gives the loopback
// address because the client connected over it.
TEST_F(FtpClientFaultTest, CommandLogShowsTheOrderAndMasksThePassword) {
  connectAndLogin();
  m_client.storeFile(localFile("a\nb\n"), QStringLiteral("a.xml"));
  EXPECT_TRUE(m_client.quit());
  QStringList sent = m_log.filter(QRegularExpression(QStringLiteral("^> ")));
  ASSERT_EQ(sent.size(), 6);
  EXPECT_EQ(sent[0], "> USER " + m_server.user());
  EXPECT_EQ(sent[1], QStringLiteral("> PASS ****"));
  EXPECT_EQ(sent[2], QStringLiteral("> TYPE A"));
  EXPECT_TRUE(sent[3].startsWith(QStringLiteral("> PORT 127,0,0,1,")));
  EXPECT_EQ(sent[4], QStringLiteral("> STOR a.xml"));
  EXPECT_EQ(sent[5], QStringLiteral("> QUIT"));
  EXPECT_FALSE(m_log.join('\n').contains(m_server.password()));
  // The server saw the real password, so the masking is the log's alone.
  EXPECT_TRUE(m_server.commands().contains("PASS " + m_server.password()));
  EXPECT_EQ(m_server.portHosts(), QStringList{QStringLiteral("127.0.0.1")});
  // No CWD was sent, so the file lands at the server's root, and its LF line ends arrive as CRLF
  // under TYPE A.
  EXPECT_EQ(m_server.storedFiles().value(QStringLiteral("/a.xml")), QByteArray("a\r\nb\r\n"));
}

// A CR or LF in a user name, password, directory or file name would end the command line early, so
// each such call must fail with FtpError before anything is sent.
TEST_F(FtpClientFaultTest, NamesWithLineBreaksAreRefusedBeforeTheWire) {
  const QString file = localFile("x\n");
  const QStringList bad = {QStringLiteral("a\r\nDELE b"), QStringLiteral("a\nb"),
                           QStringLiteral("a\rb")};
  for (const QString& name : bad) {
    FtpClient client(shortTimeouts());
    client.connectToHost(m_server.host(), m_server.port());
    // Counts the commands the server has received so far, so the check below can show that the
    // refused logins sent nothing.
    const qsizetype before = m_server.commands().size();
    EXPECT_THROW(client.login(name, m_server.password()), FtpError);
    EXPECT_THROW(client.login(m_server.user(), name), FtpError);
    EXPECT_EQ(m_server.commands().size(), before) << "login reached the wire";
    client.login(m_server.user(), m_server.password());
    // USER, PASS and TYPE make three new commands; waiting for them keeps the count from being
    // read before the server has logged them.
    ASSERT_TRUE(m_server.waitForCommands(before + 3, 2000));
    const qsizetype loggedIn = m_server.commands().size();
    for (const auto& call : {std::function<void()>([&] { client.changeDir(name); }),
                             std::function<void()>([&] { client.storeFile(file, name); })}) {
      try {
        call();
        ADD_FAILURE() << "accepted " << name.toStdString();
      } catch (const FtpError& error) {
        EXPECT_EQ(error.kind(), FtpErrorKind::InvalidName);
      }
    }
    EXPECT_TRUE(client.changeDir(QStringLiteral("fine")));
    // Only the final CWD raises the count, so neither the refused changeDir nor the refused
    // storeFile sent a CWD, a PORT or a STOR.
    EXPECT_EQ(m_server.commands().size(), loggedIn + 1);  // only the last CWD
    client.quit();
  }
  EXPECT_TRUE(m_server.storedFiles().isEmpty());
}

// With passive on, the client sends PASV and connects to the port the server gives, so no PORT
// appears; the file lands under /C0401 because the CWD succeeded.
TEST_F(FtpClientFaultTest, PassiveModeConnectsToTheServersPort) {
  FtpClientOptions options = shortTimeouts();
  options.passive = true;
  m_client.setOptions(options);
  connectAndLogin();
  ASSERT_TRUE(m_client.changeDir(QStringLiteral("C0401")));
  m_client.storeFile(localFile("p\n"), QStringLiteral("p.xml"));
  EXPECT_EQ(m_server.storedFiles().value(QStringLiteral("/C0401/p.xml")), QByteArray("p\r\n"));
  EXPECT_TRUE(m_server.verbs().contains(QStringLiteral("PASV")));
  EXPECT_FALSE(m_server.verbs().contains(QStringLiteral("PORT")));
}

TEST_F(FtpClientFaultTest, QuitToleratesASilentServerAndCallsNeedAConnection) {
  // QUIT gets no answer at all; quit must then return false rather than throw.
  m_server.script(QStringLiteral("QUIT"), {}, FtpFault::Silence);
  EXPECT_THROW(m_client.changeDir(QStringLiteral("x")), FtpError);
  // Before any connection, quit reports false, while changeDir above throws.
  EXPECT_FALSE(m_client.quit());
  connectAndLogin();
  // Even though the silent QUIT makes quit return false, the client ends disconnected, so the
  // store below fails with NotConnected.
  EXPECT_FALSE(m_client.quit());
  EXPECT_FALSE(m_client.isConnected());
  try {
    m_client.storeFile(localFile("x"), QStringLiteral("x.xml"));
    FAIL() << "stored without a connection";
  } catch (const FtpError& error) {
    EXPECT_EQ(error.kind(), FtpErrorKind::NotConnected);
  }
}

TEST_F(FtpClientFaultTest, UnreadableLocalFileSendsNothing) {
  connectAndLogin();
  // A missing local file fails as LocalFile before any command is sent, and the session stays
  // logged in.
  const qsizetype before = m_server.commands().size();
  try {
    m_client.storeFile(m_local.filePath(QStringLiteral("missing.xml")), QStringLiteral("m.xml"));
    FAIL() << "stored a missing file";
  } catch (const FtpError& error) {
    EXPECT_EQ(error.kind(), FtpErrorKind::LocalFile);
  }
  EXPECT_EQ(m_server.commands().size(), before);
  EXPECT_TRUE(m_client.isLoggedIn());
}

TEST_F(FtpClientFaultTest, ReconnectStartsAFreshSession) {
  connectAndLogin();
  ASSERT_TRUE(m_client.changeDir(QStringLiteral("a")));
  connectAndLogin();
  m_client.storeFile(localFile("r\n"), QStringLiteral("r.xml"));
  EXPECT_TRUE(m_server.storedFiles().contains(QStringLiteral("/r.xml")));
  EXPECT_EQ(m_server.sessionCount(), 2);
}

// The caller's work runs while the server owes a reply: after the data connection is asked
// for, and after the bytes are sent. What the command log holds at that moment shows when.
class FtpStoreOverlapTest : public FtpClientFaultTest {
 protected:
  // Each hook records the newest log line at the moment it runs, which shows where in the exchange
  // the client had reached.
  FtpStoreOverlap recording() {
    FtpStoreOverlap overlap;
    overlap.whileConnecting = [this] { m_seen << "connecting after: " + m_log.last(); };
    overlap.whileConfirming = [this] { m_seen << "confirming after: " + m_log.last(); };
    return overlap;
  }

  QStringList m_seen;
};

TEST_F(FtpStoreOverlapTest, RunsWhileTheServerOwesItsReply) {
  for (const bool passive : {false, true}) {
    SCOPED_TRACE(passive ? "passive" : "active");
    m_seen.clear();
    FtpClientOptions options = shortTimeouts();
    options.passive = passive;
    m_client.setOptions(options);
    connectAndLogin();
    m_client.storeFile(localFile("o\n"), QStringLiteral("o.xml"), recording());
    // One entry for each of the two hooks; neither ran twice.
    ASSERT_EQ(m_seen.size(), 2);
    // whileConnecting runs right after PASV or PORT is sent, before the server's reply to it has
    // been logged.
    EXPECT_TRUE(m_seen[0].startsWith(passive ? "connecting after: > PASV"
                                             : "connecting after: > PORT 127,0,0,1,"))
        << m_seen[0].toStdString();
    // whileConfirming runs once the 150 preliminary reply has been read, while the final reply is
    // still owed.
    EXPECT_TRUE(m_seen[1].startsWith("confirming after: < 150")) << m_seen[1].toStdString();
    // The 226 completion is logged only after the hook has returned, so it is the last line in the
    // log.
    EXPECT_TRUE(m_log.last().startsWith("< 226")) << m_log.last().toStdString();
    EXPECT_EQ(m_server.storedFiles().value(QStringLiteral("/o.xml")), QByteArray("o\r\n"));
  }
}

TEST_F(FtpStoreOverlapTest, ARefusedStoreSkipsTheConfirmingWork) {
  // The trailing 1 scripts the refusal once: the second store in this test goes through.
  m_server.reply(QStringLiteral("STOR"), {}, "553 Not allowed.\r\n", 1);
  connectAndLogin();
  EXPECT_THROW(m_client.storeFile(localFile("o\n"), QStringLiteral("o.xml"), recording()),
               FtpError);
  // A refused STOR throws before any bytes are sent, so only the connecting hook ran.
  ASSERT_EQ(m_seen.size(), 1);
  EXPECT_TRUE(m_seen[0].startsWith("connecting after: > PORT")) << m_seen[0].toStdString();
  // The connection stays in step: the next store goes through.
  m_client.storeFile(localFile("p\n"), QStringLiteral("p.xml"));
  EXPECT_TRUE(m_server.storedFiles().contains(QStringLiteral("/p.xml")));
}

TEST_F(FtpStoreOverlapTest, WorkThatFailsClosesTheConnectionAndPassesItsError) {
  struct Case {
    const char* name;
    bool failWhileConnecting;
  };
  // Each case makes one hook throw a std::runtime_error; storeFile must pass on that same
  // exception, which is caught here by its type and message.
  for (const Case c : {Case{"while connecting", true}, Case{"while confirming", false}}) {
    SCOPED_TRACE(c.name);
    connectAndLogin();
    FtpStoreOverlap overlap;
    const auto fail = [] { throw std::runtime_error("caller's work failed"); };
    (c.failWhileConnecting ? overlap.whileConnecting : overlap.whileConfirming) = fail;
    try {
      m_client.storeFile(localFile("o\n"), QStringLiteral("o.xml"), overlap);
      ADD_FAILURE() << "the failure did not pass";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "caller's work failed");
    }
    // A reply was owed when the work failed; the connection cannot be trusted to be in step.
    EXPECT_FALSE(m_client.isConnected());
  }
}

}  // namespace
}  // namespace dt::upload
