// The upload task against a scripted server: refusals, time-outs and lost connections, each
// followed by a run against a server that behaves.
#include "scheduler/TaskRegistry.h"
#include "startup/StandardTasks.h"
#include "support/ScriptedFtpServer.h"
#include "upload/FtpError.h"
#include "upload/UploadFixture.h"

#include <QTcpServer>

namespace dt::upload {
namespace {

using dt::test::FtpFault;
using dt::test::ScriptedFtpServer;
using test::UploadTest;

// What reaches the server of the walk through the directories, as "VERB argument" lines.
QStringList walk(const ScriptedFtpServer& server) {
  QStringList out;
  for (const QString& line : server.commands()) {
    const QString verb = line.section(QLatin1Char(' '), 0, 0).toUpper();
    if (verb == "CWD" || verb == "CDUP" || verb == "STOR" || verb == "QUIT") out << line;
  }
  return out;
}

class UploadFaultTest : public UploadTest {
 protected:
  void SetUp() override {
    UploadTest::SetUp();
    useServer(m_server);
    // Time-outs short enough for the silent servers; nothing here measures time.
    m_app.settings.eFTPTimeout = 1;
    m_app.settings.eFTPDataTimeout = 1;
  }

  // Runs and tells whether an error reached the caller (the runner).
  bool runRaises() {
    try {
      run();
      return false;
    } catch (const FtpError&) {
      return true;
    }
  }

  // Every row and status text the run left, to look for the password in.
  QString everythingLogged() {
    QStringList all = m_status.activities;
    all << joinedRows(QStringLiteral("select * from s_dtlog3"), {"sheet", "remark"});
    all << joinedRows(QStringLiteral("select * from s_invuplog"), {"salno", "filnm", "remak"});
    all << joinedRows(QStringLiteral("select * from s_dtlog"), {"item", "itmdsc"});
    all << m_op.errors() << m_op.warnings() << m_op.informations();
    return all.join(QLatin1Char('\n'));
  }

  ScriptedFtpServer m_server{QStringLiteral("dtftp"), QStringLiteral("Pw-7Zq!secret")};
};

TEST_F(UploadFaultTest, MissingDirectoriesOnTheServer) {
  struct Case {
    const char* name;
    const char* base;
    const char* verb;
    const char* argument;
    FtpFault fault;
    QStringList walk;
    QStringList documentLog;
    bool raises;
  };
  const QByteArray missing = "550 No such directory.\r\n";
  const Case cases[] = {
      {"base component refused",
       "base\\sub",
       "CWD",
       "sub",
       FtpFault::Reply,
       {"CWD base", "CWD sub"},
       {"001|FTP_ERR|8|FTP查無sub目錄"},
       false},
      {"type refused",
       "",
       "CWD",
       "C0401",
       FtpFault::Reply,
       {"CWD C0401", "CWD C0501", "CWD SRC", "STOR " + fileName("AB00000002"), "CDUP", "CDUP",
        "QUIT"},
       {"001|FTP_ERR|8|FTP查無C0401目錄"},
       false},
      {"SRC refused",
       "",
       "CWD",
       "SRC",
       FtpFault::Reply,
       {"CWD C0401", "CWD SRC", "CDUP", "CWD C0501", "CWD SRC", "STOR " + fileName("AB00000002"),
        "CDUP", "CDUP", "QUIT"},
       {"001|FTP_ERR|8|FTP查無C0401\\SRC目錄"},
       false},
      {"connection dropped while changing directory",
       "",
       "CWD",
       "SRC",
       FtpFault::Drop,
       {"CWD C0401", "CWD SRC"},
       {},
       true},
      {"server stops answering while changing directory",
       "",
       "CWD",
       "C0401",
       FtpFault::Silence,
       {"CWD C0401"},
       {},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedFtpServer server;
    useServer(server);
    m_app.settings.eFTPPath = QString::fromLatin1(c.base);
    server.script(QString::fromLatin1(c.verb), QString::fromLatin1(c.argument), c.fault,
                  c.fault == FtpFault::Reply ? missing : QByteArray(), 1);
    const QString first = addWaiting(QStringLiteral("C0401"), QStringLiteral("AB00000001"));
    const QString second = addWaiting(QStringLiteral("C0501"), QStringLiteral("AB00000002"));

    EXPECT_EQ(runRaises(), c.raises);
    EXPECT_EQ(walk(server), c.walk);
    EXPECT_EQ(documentLog(), c.documentLog);
    EXPECT_EQ(waiting(QStringLiteral("C0401")), QStringList{first});
    EXPECT_TRUE(bakEntries(QStringLiteral("C0401")).isEmpty());
    const bool secondSent = c.walk.contains("STOR " + second);
    EXPECT_EQ(waiting(QStringLiteral("C0501")).isEmpty(), secondSent);
    // A run that ended early leaves the status row as it was created (no count, 1900).
    EXPECT_EQ(statusRows(),
              QStringList{secondSent ? "001|電子發票上傳|1|app" : "001|電子發票上傳||app"});

    // The next run, against the same server now behaving, sends what was left.
    EXPECT_FALSE(runRaises());
    EXPECT_TRUE(waiting(QStringLiteral("C0401")).isEmpty());
    EXPECT_EQ(archived(QStringLiteral("C0401")), QStringList{first});
    EXPECT_TRUE(server.storedFiles().contains(
        (c.base[0] ? QStringLiteral("/base/sub") : QString()) + "/C0401/SRC/" + first));

    m_app.local.execute(QStringLiteral("delete from s_dtlog3"));
    m_app.local.execute(QStringLiteral("delete from s_invuplog"));
    m_app.local.execute(QStringLiteral("delete from s_dtlog"));
    QDir(typeDir(QStringLiteral("C0401"), QStringLiteral("BAK"))).removeRecursively();
    QDir(typeDir(QStringLiteral("C0501"), QStringLiteral("BAK"))).removeRecursively();
  }
}

// A server that will not enter a directory for any reason, temporary or not, has it missing
// for this run: logged, the type passed over, the run goes on with the next type.
TEST_F(UploadFaultTest, AnyRefusedDirectoryChangeIsLoggedAsMissing) {
  const QString second = addWaiting(QStringLiteral("C0501"), QStringLiteral("AB00000002"));
  for (const char* code : {"450", "451", "452", "500", "530", "550"}) {
    SCOPED_TRACE(code);
    ScriptedFtpServer server;
    useServer(server);
    const QString first = addWaiting(QStringLiteral("C0401"), QStringLiteral("AB00000001"));
    server.reply(QStringLiteral("CWD"), QStringLiteral("C0401"),
                 QByteArray(code) + " Cannot change directory.\r\n", 1);

    EXPECT_FALSE(runRaises());
    EXPECT_EQ(documentLog(), QStringList{"001|FTP_ERR|8|FTP查無C0401目錄"});
    EXPECT_EQ(waiting(QStringLiteral("C0401")), QStringList{first});
    EXPECT_TRUE(server.storedFiles().contains("/C0501/SRC/" + second));
    EXPECT_EQ(statusRows(), QStringList{"001|電子發票上傳|1|app"});
    EXPECT_EQ(walk(server).last(), QStringLiteral("QUIT"));
    m_app.local.execute(QStringLiteral("delete from s_dtlog3"));
    m_app.local.execute(QStringLiteral("delete from s_dtlog"));
    ASSERT_TRUE(QFile::rename(
        QDir(typeDir(QStringLiteral("C0501"), QStringLiteral("BAK/") + startDay()))
            .filePath(second),
        QDir(typeDir(QStringLiteral("C0501"), QStringLiteral("SRC"))).filePath(second)));
  }
}

// The fault hits the first or the second of two files. A file sent before the fault is
// logged and archived however the connection fares; the faulty one stays waiting.
TEST_F(UploadFaultTest, EachFaultOfATransferKeepsTheFileWaiting) {
  struct Case {
    const char* name;
    FtpFault fault;
    QByteArray reply;
    // Whether the connection survives, so that the file after the faulty one still goes.
    bool connectionSurvives;
  };
  const Case cases[] = {
      {"store refused", FtpFault::Reply, "553 Not allowed.\r\n", true},
      {"transfer broken off midway", FtpFault::BreakTransfer, {}, true},
      {"data connection never opened", FtpFault::NeverConnect, {}, false},
      {"server stops answering", FtpFault::Silence, {}, false},
      {"connection dropped", FtpFault::Drop, {}, false},
  };
  const QByteArray small = "<Invoice>\n  <No/>\n</Invoice>\n";
  const QByteArray big(2 * 1024 * 1024, 'x');  // more than the broken transfer takes
  for (const Case& c : cases) {
    for (const int faulty : {0, 1}) {
      SCOPED_TRACE(std::string(c.name) + (faulty == 0 ? ", first file" : ", second file"));
      ScriptedFtpServer server;
      useServer(server);
      const QStringList invnos = {QStringLiteral("AB00000001"), QStringLiteral("AB00000002")};
      QStringList names;
      for (int i = 0; i < 2; ++i) {
        names << addWaiting(QStringLiteral("C0401"), invnos[i], true, i == faulty ? big : small);
      }
      server.script(QStringLiteral("STOR"), names[faulty], c.fault, c.reply, 1);
      const int other = 1 - faulty;
      const bool otherSent = other < faulty || c.connectionSurvives;
      QStringList rows;
      for (int i = 0; i < 2; ++i) {
        rows << (i == faulty || !otherSent
                     ? "up_error|" + invnos[i] + "|C0401||3|上傳失敗"
                     : "upload|" + invnos[i] + "|C0401|" + names[i] + "|1|上傳成功");
      }

      // Without the connection the directory change after the files fails and ends the run.
      EXPECT_EQ(runRaises(), !c.connectionSurvives);
      EXPECT_EQ(uploadLog(), rows);
      EXPECT_EQ(waiting(QStringLiteral("C0401")), otherSent ? QStringList{names[faulty]} : names);
      EXPECT_EQ(archived(QStringLiteral("C0401")),
                otherSent ? QStringList{names[other]} : QStringList{});
      EXPECT_FALSE(server.storedFiles().contains("/C0401/SRC/" + names[faulty]));
      EXPECT_EQ(statusRows(), QStringList{c.connectionSurvives ? "001|電子發票上傳|1|app"
                                                               : "001|電子發票上傳||app"});
      EXPECT_TRUE(documentLog().isEmpty());

      EXPECT_FALSE(runRaises());
      EXPECT_TRUE(waiting(QStringLiteral("C0401")).isEmpty());
      EXPECT_EQ(archived(QStringLiteral("C0401")), names);
      EXPECT_EQ(server.storedFiles().value("/C0401/SRC/" + names[faulty]).size(), big.size());

      m_app.local.execute(QStringLiteral("delete from s_invuplog"));
      m_app.local.execute(QStringLiteral("delete from s_dtlog"));
      QDir(typeDir(QStringLiteral("C0401"), QStringLiteral("BAK/") + startDay()))
          .removeRecursively();
    }
  }
}

TEST_F(UploadFaultTest, FailedConnectionLogsOneRowWithoutThePassword) {
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  const quint16 nobody = closed.serverPort();
  closed.close();
  struct Case {
    const char* name;
    std::function<void()> arrange;
    QString remark;  // the row's remark starts with it: what the server or the network said
  };
  const QByteArray echoed = "530 Password " + m_server.password().toUtf8() + " is wrong.\r\n";
  const Case cases[] = {
      {"login refused",
       [&] { m_server.reply(QStringLiteral("PASS"), {}, "530 Login incorrect.\r\n", 1); },
       QStringLiteral("FTP連線失敗: FTP 登入失敗: 530 Login incorrect.")},
      {"reply echoes the password", [&] { m_server.reply(QStringLiteral("PASS"), {}, echoed, 1); },
       QStringLiteral("FTP連線失敗: FTP 登入失敗: 530 Password **** is wrong.")},
      {"greeting refused", [&] { m_server.setGreeting("421 Too many users.\r\n"); },
       QStringLiteral("FTP連線失敗: ")},
      {"greeting too long",
       [&] { m_server.setGreeting(QByteArray("220-Welcome\r\n").repeated(200) + "220 Hi\r\n"); },
       QStringLiteral("FTP連線失敗: FTP 伺服器回應")},
      {"greeting never ends", [&] { m_server.setGreeting("220-More\r\n", FtpFault::Flood); },
       QStringLiteral("FTP連線失敗: FTP 伺服器回應")},
      {"nobody listening", [&] { m_app.settings.eFTPPort = nobody; },
       QStringLiteral("FTP連線失敗: 無法連線 FTP 伺服器 127.0.0.1:%1").arg(nobody)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    const QString name = addWaiting(QStringLiteral("C0401"), QStringLiteral("AB00000001"));
    EXPECT_FALSE(runRaises());
    const QStringList rows = documentLog();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows.first().startsWith(QStringLiteral("001|Error|9|") + c.remark))
        << rows.first().toStdString();
    // Cut to the column's width.
    EXPECT_LE(rows.first().size() - QStringLiteral("001|Error|9|").size(), 60);
    EXPECT_TRUE(uploadLog().isEmpty());
    EXPECT_TRUE(statusRows().isEmpty());
    EXPECT_EQ(waiting(QStringLiteral("C0401")), QStringList{name});
    EXPECT_FALSE(m_upload.client().isConnected());
    EXPECT_FALSE(everythingLogged().contains(m_server.password()));
    m_app.local.execute(QStringLiteral("delete from s_dtlog3"));
    m_server.setGreeting("220 Ready.\r\n");
    m_app.settings.eFTPPort = m_server.port();
  }
  EXPECT_FALSE(runRaises());
  EXPECT_TRUE(waiting(QStringLiteral("C0401")).isEmpty());
}

TEST_F(UploadFaultTest, MissingRootEndsTheRunBeforeConnecting) {
  for (const QString& root : {m_dir.filePath(QStringLiteral("nowhere")), QString()}) {
    m_app.settings.eInvPath = root;
    run();
  }
  EXPECT_EQ(documentLog(), (QStringList{"001|Error|9|找不到電子發票產檔目錄",
                                        "001|Error|9|找不到電子發票產檔目錄"}));
  EXPECT_EQ(m_server.sessionCount(), 0);
  EXPECT_TRUE(statusRows().isEmpty());
  EXPECT_EQ(m_status.activities.size(), 2);
}

TEST_F(UploadFaultTest, AConnectionLeftOpenIsClosedByTheNextRun) {
  m_app.settings.eFTPPath = QStringLiteral("gone");
  m_server.reply(QStringLiteral("CWD"), QStringLiteral("gone"), "550 No such directory.\r\n", 1);
  run();
  EXPECT_TRUE(m_upload.client().isConnected());
  run();
  EXPECT_EQ(m_server.sessionCount(), 2);
  EXPECT_EQ(m_server.verbs(), (QStringList{"USER", "PASS", "TYPE", "CWD", "QUIT", "USER", "PASS",
                                           "TYPE", "CWD", "QUIT"}));
  EXPECT_EQ(documentLog(), QStringList{"001|FTP_ERR|8|FTP查無gone目錄"});
}

// The routine the runner dispatches to keeps its client between runs as well.
TEST_F(UploadFaultTest, TheRegisteredRoutineClosesTheConnectionItsEarlierRunLeftOpen) {
  scheduler::TaskRegistry registry;
  startup::registerStandardTasks(registry);
  const scheduler::TaskRegistry::Routine* routine = registry.find(task());
  ASSERT_NE(routine, nullptr);
  m_app.settings.eFTPPath = QStringLiteral("gone");
  m_server.reply(QStringLiteral("CWD"), QStringLiteral("gone"), "550 No such directory.\r\n", 1);
  const QString name = addWaiting(QStringLiteral("C0401"), QStringLiteral("AB00000001"));
  (*routine)(m_app, task());
  EXPECT_EQ(waiting(QStringLiteral("C0401")), QStringList{name});
  (*routine)(m_app, task());
  EXPECT_EQ(m_server.verbs().mid(0, 5), (QStringList{"USER", "PASS", "TYPE", "CWD", "QUIT"}));
  EXPECT_EQ(m_server.sessionCount(), 2);
  EXPECT_TRUE(waiting(QStringLiteral("C0401")).isEmpty());
  EXPECT_TRUE(m_server.storedFiles().contains("/gone/C0401/SRC/" + name));
}

TEST_F(UploadFaultTest, ArchiveFailureAfterTheTransferLogsBothAndSendsAgain) {
  const QString name = addWaiting(QStringLiteral("C0401"), QStringLiteral("AB00000001"));
  ASSERT_TRUE(QDir(typeDir(QStringLiteral("C0401"), QStringLiteral("BAK"))).removeRecursively());

  run();

  EXPECT_TRUE(m_server.storedFiles().contains("/C0401/SRC/" + name));
  EXPECT_EQ(uploadLog(), (QStringList{"upload|AB00000001|C0401|" + name + "|1|上傳成功",
                                      "up_error|AB00000001|C0401||3|上傳失敗"}));
  EXPECT_EQ(waiting(QStringLiteral("C0401")), QStringList{name});
  EXPECT_EQ(statusRows(), QStringList{"001|電子發票上傳|1|app"});

  makeTypeDirs(QStringLiteral("C0401"));
  run();
  EXPECT_TRUE(waiting(QStringLiteral("C0401")).isEmpty());
  EXPECT_EQ(archived(QStringLiteral("C0401")), QStringList{name});
  EXPECT_EQ(uploadLog().size(), 3);
}

TEST_F(UploadFaultTest, AnArchivedFileOfTheSameNameIsReplaced) {
  const QString name =
      addWaiting(QStringLiteral("C0401"), QStringLiteral("AB00000001"), true, "new");
  const QString day = typeDir(QStringLiteral("C0401"), QStringLiteral("BAK/") + startDay());
  ASSERT_TRUE(QDir().mkpath(day));
  QFile old(QDir(day).filePath(name));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old and longer");
  old.close();

  run();

  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), QByteArray("new"));
  EXPECT_TRUE(waiting(QStringLiteral("C0401")).isEmpty());
}

TEST_F(UploadFaultTest, PassiveModeWhenConfigured) {
  const QString name = addWaiting(QStringLiteral("C0401"), QStringLiteral("AB00000001"));
  run();
  m_app.settings.eFTPPassive = true;
  const QString other = addWaiting(QStringLiteral("C0401"), QStringLiteral("AB00000002"));
  run();
  const QStringList verbs = m_server.verbs();
  EXPECT_EQ(verbs.count("PORT"), 1);
  EXPECT_EQ(verbs.count("PASV"), 1);
  EXPECT_LT(verbs.indexOf("PORT"), verbs.indexOf("PASV"));
  EXPECT_TRUE(m_server.storedFiles().contains("/C0401/SRC/" + other));
  EXPECT_EQ(archived(QStringLiteral("C0401")), (QStringList{name, other}));
}

// A run's invoice-log rows are committed without waiting for the disk each, and the run brings
// them to the disk at its end: however it ends (through, at a directory missing on the server,
// with an error passed to the caller), commits wait for the disk again afterwards.
TEST_F(UploadFaultTest, CommitsWaitForTheDiskAgainHoweverTheRunEnds) {
  using db::CommitSync;
  struct Case {
    const char* name;
    const char* base;
    const char* argument;  // of the CWD the server faults, none when empty
    FtpFault fault;
    bool raises;
    int sent;
  };
  const Case cases[] = {
      {"through", "", "", FtpFault::Reply, false, 2},
      {"connection dropped after a file", "", "C0501", FtpFault::Drop, true, 1},
      {"missing base directory", "gone", "gone", FtpFault::Reply, false, 0},
  };
  int file = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedFtpServer server;
    useServer(server);
    m_app.settings.eFTPPath = QString::fromLatin1(c.base);
    if (*c.argument) {
      server.script(QStringLiteral("CWD"), QString::fromLatin1(c.argument), c.fault,
                    "550 No such directory.\r\n", 1);
    }
    addWaiting(QStringLiteral("C0401"), QStringLiteral("AB%1").arg(++file, 8, 10, QChar(u'0')));
    addWaiting(QStringLiteral("C0501"), QStringLiteral("AB%1").arg(++file, 8, 10, QChar(u'0')));
    // How commits stood at each status text: the run's start, then each file's.
    QList<CommitSync> atTexts;
    m_app.eventPump = [&] { atTexts << m_app.local.commitSync(); };

    EXPECT_EQ(runRaises(), c.raises);
    QList<CommitSync> expected{CommitSync::WaitForDisk};
    for (int i = 0; i < c.sent; ++i) expected << CommitSync::Deferred;
    EXPECT_EQ(atTexts, expected);
    EXPECT_EQ(m_app.local.commitSync(), CommitSync::WaitForDisk);
    EXPECT_EQ(uploadLog().filter(QStringLiteral("上傳成功")).size(), c.sent);
    m_app.local.execute(QStringLiteral("delete from s_invuplog where remak<>'產檔成功'"));
  }
}

}  // namespace
}  // namespace dt::upload
