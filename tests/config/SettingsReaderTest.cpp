#include "config/ConfigError.h"
#include "config/SettingsReader.h"
#include "config/StoreConnections.h"
#include "support/ConfigTestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>
#include <functional>

namespace dt::config {
namespace {

class SettingsReaderTest : public ::testing::Test {
 protected:
  Settings read(const QByteArray& body) {
    const QString path = m_dir.filePath(QStringLiteral("dt.ini"));
    test::writeBytes(path, "[DT]\r\n" + body);
    return readSettings(path);
  }
  QTemporaryDir m_dir;
};

struct ReadingCase {
  const char* name;
  QByteArray body;
  std::function<void(const Settings&)> check;
};

TEST_F(SettingsReaderTest, StartUpReadingTurnsKeysIntoRunningValues) {
  const ReadingCase cases[] = {
      {"blBAK lower case is off", "blBAK=y\r\n", [](auto& c) { EXPECT_FALSE(c.blBAK); }},
      {"blBAK Y is on", "blBAK=Y\r\n", [](auto& c) { EXPECT_TRUE(c.blBAK); }},
      {"flags need exactly Y", "trnochk=Yes\r\nspbyst=Y\r\n",
       [](auto& c) {
         EXPECT_FALSE(c.trnochk);
         EXPECT_TRUE(c.spbyst);
       }},
      {"eInvType absent", "", [](auto& c) { EXPECT_EQ(c.eInvType, QStringLiteral("07")); }},
      {"eInvType blank", "eInvType=  \r\n",
       [](auto& c) { EXPECT_EQ(c.eInvType, QStringLiteral("07")); }},
      {"eInvType 08", "eInvType=08\r\n",
       [](auto& c) { EXPECT_EQ(c.eInvType, QStringLiteral("08")); }},
      {"BSTNO empty is STNO", "STNO= 001\x01\r\nBSTNO=\r\n",
       [](auto& c) {
         EXPECT_EQ(c.stno, QStringLiteral("001"));
         EXPECT_EQ(c.bstno, QStringLiteral("001"));
       }},
      {"BSTNO given", "STNO=001\r\nBSTNO=900\r\n",
       [](auto& c) { EXPECT_EQ(c.bstno, QStringLiteral("900")); }},
      {"PRMIN absent is 1, PRHR absent is 0", "",
       [](auto& c) {
         EXPECT_EQ(c.prmin, 1);
         EXPECT_EQ(c.prhr, 0);
       }},
      {"PRMIN 0 is 0", "PRMIN=0\r\nPRHR=12\r\n",
       [](auto& c) {
         EXPECT_EQ(c.prmin, 0);
         EXPECT_EQ(c.prhr, 12);
       }},
      {"eFTPPath in capitals", "EFTPPATH=inv\\up\r\n",
       [](auto& c) { EXPECT_EQ(c.eFTPPath, QStringLiteral("inv\\up")); }},
      {"the other keys as read",
       "MACID=01\r\nSVR1=hq\r\nDBNM1=HQDB\r\nSVR2=sqlite\r\n"
       "DBNM2=store.db\r\nOUTimer=5\r\neInvPath=/data/inv\r\neFTPIP=10.0.0.9\r\n"
       "eFTPACC=acc\r\neFTPPWD=p;w=d\r\nWCusNO=C1\r\nWHouse=W1\r\n",
       [](auto& c) {
         EXPECT_EQ(c.macid, QStringLiteral("01"));
         EXPECT_EQ(c.svr1, QStringLiteral("hq"));
         EXPECT_EQ(c.dbnm1, QStringLiteral("HQDB"));
         EXPECT_EQ(c.svr2, QStringLiteral("sqlite"));
         EXPECT_EQ(c.dbnm2, QStringLiteral("store.db"));
         EXPECT_EQ(c.outTimer, QStringLiteral("5"));
         EXPECT_EQ(c.eInvPath, QStringLiteral("/data/inv"));
         EXPECT_EQ(c.eFTPIP, QStringLiteral("10.0.0.9"));
         EXPECT_EQ(c.eFTPACC, QStringLiteral("acc"));
         EXPECT_EQ(c.eFTPPWD, QStringLiteral("p;w=d"));
         EXPECT_EQ(c.wCusNo, QStringLiteral("C1"));
         EXPECT_EQ(c.wHouse, QStringLiteral("W1"));
       }},
      {"settings default to the built-in values", "",
       [](auto& c) {
         EXPECT_EQ(c.admpar, QStringLiteral("gollkgsm"));
         EXPECT_EQ(c.pwdpar, QStringLiteral("/morvkil/"));
         EXPECT_EQ(c.admPwd, QStringLiteral("/morvkil/"));
         EXPECT_EQ(c.eInvKey, QStringLiteral("7E21A9C05B3F86D4E09A1C7735B2F46E"));
         EXPECT_EQ(c.eInvIV, QStringLiteral("Qm3vRw9ZpL2sKd7uNc4hYg=="));
         EXPECT_EQ(c.odbcDriver, QString());
         EXPECT_TRUE(c.setClock);
         EXPECT_EQ(c.eFTPPort, 21);
         EXPECT_EQ(c.eFTPTimeout, 60);
         EXPECT_EQ(c.eFTPDataTimeout, 10);
         EXPECT_FALSE(c.eFTPPassive);
         EXPECT_EQ(c.eMIG, QStringLiteral("3.1"));
       }},
      {"settings overridden",
       "admpar=sa\r\npwdpar=x\r\nAdmPwd=Adm1\r\neInvKey=00\r\n"
       "eInvIV=AA==\r\nOdbcDriver=FreeTDS\r\nOdbcAttributes=TDS_Version=7.4\r\nSetClock=N\r\n"
       "eFTPPort=2121\r\neFTPTimeout=5\r\neFTPDataTimeout=2\r\neMIG=4.1\r\neFTPPassive=y\r\n",
       [](auto& c) {
         EXPECT_EQ(c.admpar, QStringLiteral("sa"));
         EXPECT_EQ(c.pwdpar, QStringLiteral("x"));
         EXPECT_EQ(c.admPwd, QStringLiteral("Adm1"));
         EXPECT_EQ(c.eInvKey, QStringLiteral("00"));
         EXPECT_EQ(c.eInvIV, QStringLiteral("AA=="));
         EXPECT_EQ(c.odbcDriver, QStringLiteral("FreeTDS"));
         EXPECT_EQ(c.odbcAttributes, QStringLiteral("TDS_Version=7.4"));
         EXPECT_FALSE(c.setClock);
         EXPECT_EQ(c.eFTPPort, 2121);
         EXPECT_EQ(c.eFTPTimeout, 5);
         EXPECT_EQ(c.eFTPDataTimeout, 2);
         EXPECT_TRUE(c.eFTPPassive);
         EXPECT_EQ(c.eMIG, QStringLiteral("4.1"));
       }},
      {"SetClock other than N stays on", "SetClock=Y\r\n",
       [](auto& c) { EXPECT_TRUE(c.setClock); }},
      {"eFTPPassive other than Y stays active", "eFTPPassive=N\r\n",
       [](auto& c) { EXPECT_FALSE(c.eFTPPassive); }},
  };
  for (const ReadingCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.check(read(c.body));
  }
}

TEST_F(SettingsReaderTest, MissingFileLeavesTheDefaults) {
  const Settings c = readSettings(m_dir.filePath(QStringLiteral("absent.ini")));
  EXPECT_EQ(c.stno, QString());
  EXPECT_EQ(c.prmin, 1);
  EXPECT_EQ(c.eInvType, QStringLiteral("07"));
}

TEST_F(SettingsReaderTest, NumberThatIsNotWholeStopsTheReadingThere) {
  const QString path = m_dir.filePath(QStringLiteral("dt.ini"));
  test::writeBytes(path, "[DT]\r\nSTNO=001\r\nPRMIN=abc\r\nPRHR=5\r\nOUTimer=3\r\n");
  Settings c;
  c.prhr = 42;
  try {
    readSettingsInto(path, c);
    FAIL() << "no conversion error";
  } catch (const ConfigError& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("PRMIN")));
    EXPECT_TRUE(e.message().contains(QStringLiteral("abc")));
  }
  EXPECT_EQ(c.stno, QStringLiteral("001"));  // read before the failure
  EXPECT_EQ(c.prhr, 42);                     // never reached
  EXPECT_EQ(c.outTimer, QString());

  for (const QByteArray& bad : {QByteArray("PRHR=1.5"), QByteArray("eFTPPort=x"),
                                QByteArray("eMIG=3.2"), QByteArray("PRMIN=99999999999")}) {
    SCOPED_TRACE(bad.toStdString());
    EXPECT_THROW(read(bad + "\r\n"), ConfigError);
  }
}

// eCheck says what a message that breaks a rule only probably does: warn (the default) or
// block, in any case and with blanks around it; anything else stops the start-up by name.
TEST_F(SettingsReaderTest, CheckModeIsWarnOrBlock) {
  const std::pair<QByteArray, const char*> cases[] = {{"", "warn"},
                                                      {"eCheck=\r\n", "warn"},
                                                      {"eCheck= Block \r\n", "block"},
                                                      {"eCheck=WARN\r\n", "warn"}};
  for (const auto& [body, mode] : cases) {
    SCOPED_TRACE(body.toStdString());
    EXPECT_EQ(read(body).eCheck, QLatin1String(mode));
  }
  try {
    read("eCheck=stop\r\n");
    FAIL() << "no error";
  } catch (const ConfigError& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("eCheck"))) << e.message().toStdString();
  }
}

// Every number of the file is checked against its range at start-up; a value outside it
// is an error that names the key, never a value the program silently runs with.
TEST_F(SettingsReaderTest, NumbersOutsideTheirRangeAreRefusedByName) {
  struct Case {
    const char* key;
    const char* text;
    bool accepted;
  };
  const Case cases[] = {
      {"eFTPPort", "1", true},
      {"eFTPPort", "65535", true},
      {"eFTPPort", "0", false},
      {"eFTPPort", "65536", false},
      {"eFTPPort", "-21", false},
      {"eFTPTimeout", "1", true},
      {"eFTPTimeout", "3600", true},
      {"eFTPTimeout", "0", false},
      {"eFTPTimeout", "3601", false},
      {"eFTPDataTimeout", "0", false},
      {"eFTPDataTimeout", "7200", false},
      {"OUTimer", "1", true},
      {"OUTimer", " 5 ", true},
      {"OUTimer", "0", false},
      {"OUTimer", "-1", false},
      {"OUTimer", "x", false},
      {"OUTimer", "99999999", false},
      {"PRMIN", "0", true},
      {"PRMIN", "59", true},
      {"PRMIN", "60", false},
      {"PRMIN", "-1", false},
      {"PRHR", "23", true},
      {"PRHR", "24", false},
      {"PRHR", "-1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.text);
    const QByteArray line = QByteArray(c.key) + '=' + c.text + "\r\n";
    if (c.accepted) {
      EXPECT_NO_THROW(read(line));
      continue;
    }
    try {
      read(line);
      ADD_FAILURE() << "accepted";
    } catch (const ConfigError& e) {
      EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.key))) << e.what();
      EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.text).trimmed())) << e.what();
    }
  }
  // A blank timer is no number to check: the start-up's missing-value warning names it.
  EXPECT_NO_THROW(read("OUTimer=\r\n"));
}

Settings complete() {
  Settings c;
  c.stno = QStringLiteral("001");
  c.macid = QStringLiteral("01");
  c.svr1 = QStringLiteral("hq");
  c.dbnm1 = QStringLiteral("HQ");
  c.dbnm2 = QStringLiteral("POS");
  c.outTimer = QStringLiteral("5");
  return c;
}

TEST(RequiredValues, MessageListsTheMissingValuesInOrder) {
  EXPECT_EQ(requiredValuesMessage(complete()), QString());

  Settings noMacid = complete();
  noMacid.macid = QStringLiteral("  ");
  EXPECT_EQ(requiredValuesMessage(noMacid), QStringLiteral("[機號]參數未輸入!\n\r"));

  Settings noServer2 = complete();
  noServer2.svr2.clear();  // the local server is not checked
  EXPECT_EQ(requiredValuesMessage(noServer2), QString());

  EXPECT_EQ(requiredValuesMessage(Settings()), QStringLiteral("[店號]參數未輸入!!\n\r"
                                                              "[機號]參數未輸入!\n\r"
                                                              "[遠端伺服器]參數未輸入!\n\r"
                                                              "[遠端資料庫]參數未輸入!\n\r"
                                                              "[本機資料庫]參數未輸入!\n\r"
                                                              "[計時器]未輸入!\n\r"));
}

TEST(ConnectionSettingsFromConfig, LocalAndRemoteTakeTheirOwnServerAndDatabase) {
  Settings c = complete();
  c.svr2 = QStringLiteral("sqlite");
  c.dbnm2 = QStringLiteral("store.db");
  c.admpar = QStringLiteral("user1");
  c.pwdpar = QStringLiteral("pw1");
  c.odbcDriver = QStringLiteral("FreeTDS");
  c.odbcAttributes = QStringLiteral("TDS_Version=7.4");
  const QString configPath = QStringLiteral("/var/tmp/Dt/dt.ini");

  const db::ConnectionSettings local = localConnectionSettings(c, configPath);
  EXPECT_EQ(local.server, QStringLiteral("sqlite"));
  EXPECT_EQ(local.database, QStringLiteral("store.db"));
  EXPECT_TRUE(local.isEmbedded());
  const db::ConnectionSettings remote = remoteConnectionSettings(c, configPath);
  EXPECT_EQ(remote.server, QStringLiteral("hq"));
  EXPECT_EQ(remote.database, QStringLiteral("HQ"));
  for (const db::ConnectionSettings& s : {local, remote}) {
    EXPECT_EQ(s.user, QStringLiteral("user1"));
    EXPECT_EQ(s.password, QStringLiteral("pw1"));
    EXPECT_EQ(s.odbcDriver, QStringLiteral("FreeTDS"));
    EXPECT_EQ(s.odbcAttributes, QStringLiteral("TDS_Version=7.4"));
    EXPECT_EQ(s.baseDir, QStringLiteral("/var/tmp/Dt"));
    EXPECT_EQ(s.loginTimeoutSeconds, 15);
  }
}

}  // namespace
}  // namespace dt::config
