// `dtctl run INVUPLOAD` killed outright (SIGKILL) at random moments while it uploads a few
// hundred files to a real FTP server, then run to its end: nothing may be lost, and a file
// may go twice only when a kill fell between its transfer and its archiving.
#include "db/Connection.h"
#include "fixtures/PosFixture.h"
#include "schema/ProgramTables.h"
#include "support/FtpServerFixture.h"

#include <gtest/gtest.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <iostream>

namespace dt::upload {
namespace {

constexpr int kFiles = 300;
constexpr int kKills = 8;
// A run is killed once this many more files (at most) have reached the server, and then up
// to kMaxKillDelayMs later: a file takes a few milliseconds, so the kill may fall at any step
// of one, and eight kills leave files for the run to the end.
constexpr int kMaxFilesPerKill = 30;
constexpr int kMaxKillDelayMs = 4;
constexpr int kRunGuardMs = 60000;
const QString kRemoteDir = QStringLiteral("store/C0401/SRC/");

QString fileName(int i) {
  return QStringLiteral("12345678_AB%1_20170203140509.xml").arg(i, 8, 10, QLatin1Char('0'));
}

QByteArray fileBytes(int i) {
  return QStringLiteral("<Invoice>\n  <No>AB%1</No>\n  <Note>發票 %2</Note>\n</Invoice>\n")
      .arg(i, 8, 10, QLatin1Char('0'))
      .arg(i)
      .toUtf8();
}

QByteArray asSent(QByteArray bytes) { return bytes.replace("\n", "\r\n"); }

QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class UploadCrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_server.makeDir(kRemoteDir);
    m_root = m_dir.filePath(QStringLiteral("einv"));
    ASSERT_TRUE(QDir().mkpath(m_root + QStringLiteral("/C0401/SRC")));
    ASSERT_TRUE(QDir().mkpath(m_root + QStringLiteral("/C0401/BAK")));
    writeConfig();
    m_local.open();
    schema::createOrUpgradeTables(m_local);
    for (int i = 0; i < kFiles; ++i) addWaiting(i);
  }

  void writeConfig() {
    QFile ini(config());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[DT]\r\nSTNO=001\r\nSVR2=sqlite\r\nDBNM2=local.db\r\neInvPath=%1\r\n"
                             "eFTPIP=%2\r\neFTPPort=%3\r\neFTPACC=%4\r\neFTPPWD=%5\r\n"
                             "eFTPPath=store\r\neFTPTimeout=5\r\neFTPDataTimeout=5\r\n")
                  .arg(m_root, m_server.host())
                  .arg(m_server.port())
                  .arg(m_server.user(), m_server.password())
                  .toUtf8());
  }

  // A message file as the export leaves it, with its written-row in the invoice log.
  void addWaiting(int i) {
    QFile xml(srcDir().filePath(fileName(i)));
    ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
    xml.write(fileBytes(i));
    m_local.execute(
        QStringLiteral("insert into s_invuplog (stno,serial,invno,salno,ssts,filnm,sts2,remak,"
                       "usrid,entdt) values ('001',1,?,'SA0001','C0401',?,'1','產檔成功','DT',"
                       "getdate())"),
        {fileName(i).section(QLatin1Char('_'), 1, 1), fileName(i)});
  }

  QString config() const { return m_dir.filePath(QStringLiteral("store.ini")); }
  QDir srcDir() const { return QDir(m_root + QStringLiteral("/C0401/SRC")); }
  QDir bakDir() const { return QDir(m_root + QStringLiteral("/C0401/BAK")); }
  int arrived() const {
    return QDir(m_server.homePath() + QLatin1Char('/') + kRemoteDir).entryList(QDir::Files).size();
  }

  // Every archived file (under whatever day) as name -> path.
  QMap<QString, QString> archived() const {
    QMap<QString, QString> files;
    for (const QString& day : bakDir().entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
      const QDir dayDir(bakDir().filePath(day));
      for (const QString& name : dayDir.entryList(QDir::Files)) {
        files.insert(name, dayDir.filePath(name));
      }
    }
    return files;
  }

  void startRun(QProcess& p) {
    p.start(QStringLiteral(DT_DTCTL_PATH), {QStringLiteral("--config"), config(),
                                            QStringLiteral("run"), QStringLiteral("INVUPLOAD")});
    ASSERT_TRUE(p.waitForStarted());
  }

  // Starts a run and kills it at a random moment while it uploads. False when the run ended
  // before the kill.
  bool runAndKill(QRandomGenerator& random) {
    const int target = arrived() + 1 + random.bounded(kMaxFilesPerKill);
    QProcess p;
    startRun(p);
    const QDeadlineTimer guard(kRunGuardMs);
    while (arrived() < target && p.state() == QProcess::Running && !guard.hasExpired()) {
      QThread::usleep(500);
    }
    if (p.waitForFinished(random.bounded(kMaxKillDelayMs + 1))) return false;
    p.kill();
    EXPECT_TRUE(p.waitForFinished());
    return true;
  }

  // What must hold after any run, killed or not.
  void expectNothingLost(const QString& when) {
    SCOPED_TRACE(when.toStdString());
    const QMap<QString, QString> bak = archived();
    for (auto it = bak.cbegin(); it != bak.cend(); ++it) {
      const QByteArray bytes = readFile(it.value());
      EXPECT_EQ(m_server.fileBytes(kRemoteDir + it.key()), asSent(bytes))
          << it.key().toStdString() << " archived but not delivered whole";
      EXPECT_FALSE(srcDir().exists(it.key())) << it.key().toStdString() << " in both places";
    }
    EXPECT_EQ(bak.size() + srcDir().entryList(QDir::Files).size(), kFiles);
    db::Rowset written = m_local.query(QStringLiteral(
        "select count(*) from s_invuplog where remak='產檔成功' and stno='001' and sts2='1'"));
    written.first();
    EXPECT_EQ(written.value(0).toInt(), kFiles);
  }

  // How often the server was asked to store each file.
  QMap<QString, int> storesPerFile() const {
    static const QRegularExpression stor(QStringLiteral("STOR \\S*/(12345678_\\S+\\.xml)"));
    QMap<QString, int> count;
    for (const QString& line : m_server.serverLog().split(QLatin1Char('\n'))) {
      const QRegularExpressionMatch match = stor.match(line);
      if (match.hasMatch()) ++count[match.captured(1)];
    }
    return count;
  }

  QTemporaryDir m_dir;
  dt::test::FtpServerFixture m_server;
  QString m_root;
  db::Connection m_local{fixtures::embeddedSettings(m_dir.filePath(QStringLiteral("local.db")))};
};

TEST_F(UploadCrashTest, KilledRunsLoseNothingAndRepeatOnlyWhatWasInFlight) {
  const quint32 seed = qEnvironmentVariableIsSet("DT_CRASH_SEED")
                           ? qEnvironmentVariableIntValue("DT_CRASH_SEED")
                           : QRandomGenerator::global()->generate();
  RecordProperty("seed", std::to_string(seed));
  SCOPED_TRACE("DT_CRASH_SEED=" + std::to_string(seed));
  QRandomGenerator random(seed);

  int kills = 0;
  for (int i = 0; i < kKills && runAndKill(random); ++i) {
    ++kills;
    expectNothingLost(QStringLiteral("after kill %1").arg(kills));
  }
  // Killed mid-way every time: files were still waiting for the run to the end.
  EXPECT_EQ(kills, kKills);
  EXPECT_FALSE(srcDir().entryList(QDir::Files).isEmpty());

  QProcess last;
  startRun(last);
  ASSERT_TRUE(last.waitForFinished(kRunGuardMs));
  EXPECT_EQ(last.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(last.exitCode(), 0) << last.readAllStandardError().toStdString();

  expectNothingLost(QStringLiteral("at the end"));
  EXPECT_TRUE(srcDir().entryList(QDir::Files).isEmpty());
  const QMap<QString, QString> bak = archived();
  ASSERT_EQ(bak.size(), kFiles);
  const QMap<QString, int> stores = storesPerFile();
  int repeated = 0;
  for (int i = 0; i < kFiles; ++i) {
    const QString name = fileName(i);
    EXPECT_EQ(readFile(bak.value(name)), fileBytes(i)) << name.toStdString();
    EXPECT_EQ(m_server.fileBytes(kRemoteDir + name), asSent(fileBytes(i))) << name.toStdString();
    EXPECT_GE(stores.value(name), 1) << name.toStdString();
    repeated += qMax(0, stores.value(name) - 1);
  }
  EXPECT_LE(repeated, kills);
  // Every file's upload is in the invoice log.
  db::Rowset uploaded = m_local.query(QStringLiteral(
      "select count(distinct filnm) from s_invuplog where remak='上傳成功' and sts2='1'"));
  uploaded.first();
  EXPECT_EQ(uploaded.value(0).toInt(), kFiles);
  if (HasFailure()) std::cout << m_server.serverLog().toStdString();
  std::cout << "seed " << seed << ", " << kills << " kills, " << repeated
            << " files stored again\n";
}

}  // namespace
}  // namespace dt::upload
