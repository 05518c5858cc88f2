// The FTP client against a real FTP server (pyftpdlib on loopback).
#include "support/FtpServerFixture.h"
#include "upload/FtpClient.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace dt::upload {
namespace {

class FtpClientServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { s_server = new test::FtpServerFixture(); }
  static void TearDownTestSuite() {
    delete s_server;
    s_server = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(m_local.isValid());
    m_client.setCommandLog([this](FtpLogDirection direction, const QString& text) {
      if (direction == FtpLogDirection::Sent) m_sent.append(text);
    });
  }

  test::FtpServerFixture& server() { return *s_server; }

  void connectAndLogin() {
    m_client.connectToHost(server().host(), server().port());
    m_client.login(server().user(), server().password());
  }

  QString localFile(const QString& name, const QByteArray& bytes) {
    const QString path = m_local.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  static test::FtpServerFixture* s_server;
  QTemporaryDir m_local;
  FtpClient m_client;
  QStringList m_sent;
};

test::FtpServerFixture* FtpClientServerTest::s_server = nullptr;

TEST_F(FtpClientServerTest, LogsInWalksNestedDirectoriesStoresAndQuits) {
  server().makeDir(QStringLiteral("walk/C0401/SRC"));
  connectAndLogin();
  EXPECT_TRUE(m_client.isLoggedIn());
  EXPECT_EQ(m_sent, (QStringList{"USER " + server().user(), "PASS ****", "TYPE A"}));

  for (const char* dir : {"walk", "C0401", "SRC"}) {
    ASSERT_TRUE(m_client.changeDir(QString::fromUtf8(dir))) << dir;
  }
  m_client.storeFile(localFile(QStringLiteral("deep.xml"), "<a/>\n"), QStringLiteral("deep.xml"));
  m_client.cdup();
  m_client.cdup();
  m_client.storeFile(localFile(QStringLiteral("up.xml"), "<b/>\n"), QStringLiteral("up.xml"));
  EXPECT_TRUE(m_client.quit());
  EXPECT_FALSE(m_client.isConnected());

  EXPECT_EQ(server().fileBytes(QStringLiteral("walk/C0401/SRC/deep.xml")), QByteArray("<a/>\r\n"));
  EXPECT_EQ(server().fileBytes(QStringLiteral("walk/up.xml")), QByteArray("<b/>\r\n"));
  EXPECT_TRUE(m_sent.contains(QStringLiteral("STOR deep.xml")));
  // Active mode: the server connected back to the address of our end of the control link.
  EXPECT_EQ(m_sent.filter(QRegularExpression(QStringLiteral("^PORT 127,0,0,1,\\d+,\\d+$"))).size(),
            2);
  EXPECT_FALSE(m_sent.filter(QStringLiteral("APPE")).size());
  EXPECT_EQ(m_sent.last(), QStringLiteral("QUIT"));
  EXPECT_FALSE(server().serverLog().contains(server().password()));
}

TEST_F(FtpClientServerTest, StoredFilesArriveWithCrLfLineEndsAndTheirTextIntact) {
  struct Case {
    const char* name;
    QByteArray local;
    QByteArray remote;
  };
  QByteArray bigLf;
  QByteArray bigCrLf;
  for (int i = 0; i < 20000; ++i) {  // well past one read chunk, so lines cross chunks
    const QByteArray line = QByteArray::number(i) + " <Amount>1234</Amount>";
    bigLf += line + "\n";
    bigCrLf += line + "\r\n";
  }
  const Case cases[] = {
      {"lf.xml", "<?xml?>\n<Invoice>\n</Invoice>\n", "<?xml?>\r\n<Invoice>\r\n</Invoice>\r\n"},
      {"crlf.xml", "<a>\r\n</a>\r\n", "<a>\r\n</a>\r\n"},
      {"mixed.xml", "1\r\n2\n3", "1\r\n2\r\n3"},
      {"chinese.xml", QStringLiteral("<Name>台北市大安區統一發票</Name>\n").toUtf8(),
       QStringLiteral("<Name>台北市大安區統一發票</Name>\r\n").toUtf8()},
      {"empty.xml", "", ""},
      {"big.xml", bigLf, bigCrLf},
  };
  connectAndLogin();
  for (const Case& c : cases) {
    const QString name = QString::fromUtf8(c.name);
    m_client.storeFile(localFile(name, c.local), name);
    EXPECT_EQ(server().fileBytes(name), c.remote) << c.name;
  }
}

TEST_F(FtpClientServerTest, PassiveModeStoresToo) {
  FtpClientOptions options;
  options.passive = true;
  m_client.setOptions(options);
  connectAndLogin();
  m_client.storeFile(localFile(QStringLiteral("p.xml"), "x\n"), QStringLiteral("p.xml"));
  EXPECT_EQ(server().fileBytes(QStringLiteral("p.xml")), QByteArray("x\r\n"));
  EXPECT_TRUE(m_sent.contains(QStringLiteral("PASV")));
  EXPECT_TRUE(m_sent.filter(QStringLiteral("PORT")).isEmpty());
}

TEST_F(FtpClientServerTest, WrongPasswordIsRefusedWithoutShowingIt) {
  m_client.connectToHost(server().host(), server().port());
  const QString wrong = QStringLiteral("Not-The-Pa55");
  try {
    m_client.login(server().user(), wrong);
    FAIL() << "logged in with a wrong password";
  } catch (const FtpError& error) {
    EXPECT_EQ(error.kind(), FtpErrorKind::Refused);
    EXPECT_EQ(error.replyCode(), 530);
    EXPECT_FALSE(error.message().contains(wrong));
  }
  EXPECT_FALSE(m_client.isLoggedIn());
  EXPECT_THROW(m_client.changeDir(QStringLiteral("any")), FtpError);
  EXPECT_FALSE(m_sent.join('\n').contains(wrong));
}

TEST_F(FtpClientServerTest, MissingDirectoryIsARefusalNotAnError) {
  server().makeDir(QStringLiteral("present"));
  connectAndLogin();
  EXPECT_FALSE(m_client.changeDir(QStringLiteral("absent")));
  EXPECT_EQ(m_client.lastReplyCode(), 550);
  EXPECT_TRUE(m_client.isLoggedIn());
  EXPECT_TRUE(m_client.changeDir(QStringLiteral("present")));
}

TEST_F(FtpClientServerTest, RefusedStoreLeavesTheConnectionUsable) {
  connectAndLogin();
  // pyftpdlib refuses to store under a name that is an existing directory.
  server().makeDir(QStringLiteral("taken"));
  try {
    m_client.storeFile(localFile(QStringLiteral("t.xml"), "t\n"), QStringLiteral("taken"));
    FAIL() << "stored over a directory";
  } catch (const FtpError& error) {
    EXPECT_EQ(error.replyCode() / 100, 5) << error.message().toStdString();
  }
  EXPECT_TRUE(m_client.changeDir(QStringLiteral("taken")));
}

}  // namespace
}  // namespace dt::upload
