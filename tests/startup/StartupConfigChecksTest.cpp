#include "scheduler/Scheduler.h"
#include "startup/Startup.h"
#include "support/SchedulerFixture.h"

#include <QFile>
#include <QTemporaryDir>

// What the start-up makes of a configuration file it must not trust or whose numbers are
// out of range: the operator hears of it where configuration errors always reached them
// (the error box), and nothing starts.
namespace dt::startup::test {
namespace {

using dt::test::SchedulerFixture;

class StartupConfigChecksTest : public SchedulerFixture {
 protected:
  StartupConfigChecksTest() {
    state.local.close();
    state.configPath = m_dir.filePath(QStringLiteral("dt.ini"));
  }
  ~StartupConfigChecksTest() override {
    state.startUpStepTimer.stop();
    state.runnerTimer.stop();
  }

  // A complete configuration; `extra` lines come first, so they win over the usual ones.
  void writeConfig(QFile::Permissions permissions, const QByteArray& extra = {}) {
    QFile f(state.configPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[DT]\n" + extra +
            "STNO=S001\nMACID=01\nSVR1=remote\nDBNM1=HQ\nSVR2=local\nDBNM2=POS\nOUTimer=5\n");
    f.close();
    ASSERT_TRUE(f.setPermissions(permissions));
  }

  static constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;
  QTemporaryDir m_dir;
  scheduler::Scheduler scheduler{state, registry, errors};
  Startup startup{state, scheduler, errors, {}};
};

TEST_F(StartupConfigChecksTest, AFileEveryUserMayReadStartsWithAWarningNamingIt) {
  writeConfig(kOwnerOnly | QFile::ReadGroup | QFile::ReadOther);
  EXPECT_EQ(startup.run(), Startup::Outcome::Completed);
  ASSERT_EQ(op.warnings().size(), 1);
  EXPECT_TRUE(op.warnings().first().contains(state.configPath));
  EXPECT_TRUE(state.startUpStepTimer.isActive());

  op.messages.clear();
  writeConfig(kOwnerOnly | QFile::ReadGroup);
  EXPECT_EQ(startup.run(), Startup::Outcome::Completed);
  EXPECT_TRUE(op.messages.empty());
}

TEST_F(StartupConfigChecksTest, AFileOthersMayChangeOrABadNumberStopsTheStartUpByName) {
  struct Case {
    const char* name;
    QFile::Permissions permissions;
    QByteArray extra;
    QString named;  // what the error must name
  };
  const Case cases[] = {
      {"file writable by every user",
       kOwnerOnly | QFile::WriteOther | QFile::ReadOther,
       {},
       state.configPath},
      {"port 0", kOwnerOnly, "eFTPPort=0\n", QStringLiteral("eFTPPort")},
      {"time-out of an hour and a second", kOwnerOnly, "eFTPTimeout=3601\n",
       QStringLiteral("eFTPTimeout")},
      {"lead time of an hour", kOwnerOnly, "PRMIN=60\n", QStringLiteral("PRMIN")},
      {"resend lead of a day", kOwnerOnly, "PRHR=24\n", QStringLiteral("PRHR")},
      {"timer of no minutes", kOwnerOnly, "OUTimer=0\n", QStringLiteral("OUTimer")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    op.messages.clear();
    writeConfig(c.permissions, c.extra);
    EXPECT_EQ(startup.run(), Startup::Outcome::Failed);
    ASSERT_EQ(op.errors().size(), 1);
    EXPECT_TRUE(op.errors().first().contains(c.named)) << op.errors().first().toStdString();
    EXPECT_FALSE(state.startUpStepTimer.isActive());
    EXPECT_FALSE(state.runnerTimer.isActive());
  }
}

}  // namespace
}  // namespace dt::startup::test
