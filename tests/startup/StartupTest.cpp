/*
 * Drives Startup::run and runStartUpStep against the scheduler fixture, whose local connection
 * counts its opens, can be told to refuse them and gives a set time. The hooks do nothing but
 * record each step, with whether the local connection was open, into `steps`, and keep the time
 * given to the clock hook, so the tests check the order of steps, the connection state and the
 * clock value. A test that leaves a timer armed stops it itself.
 */
#include "scheduler/Scheduler.h"
#include "startup/Startup.h"
#include "support/SchedulerFixture.h"

#include <QFile>
#include <QTemporaryDir>

namespace dt::startup::test {
namespace {

using dt::test::SchedulerFixture;

using scheduler::ErrorBox;
using scheduler::Scheduler;
using scheduler::TaskRegistry;
using state::StatusOutput;

class StartupTest : public SchedulerFixture {
 protected:
  StartupTest() {
    state.local.close();
    // The open count is reset here so that it counts only what run() and the start-up step do.
    local->opens = 0;
    state.configPath = m_dir.filePath(QStringLiteral("dt.ini"));
    // Cleared so that OUTimer comes from the written file alone.
    state.settings.outTimer.clear();
    // The time the clock hook is expected to receive from the start-up step.
    local->clock = at(QStringLiteral("10:00:07"), 457);
  }

  void writeConfig(const QString& extra = {}) {
    QFile f(state.configPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly, QFile::ReadOwner | QFile::WriteOwner));
    // `extra` comes after the usual lines; the file is readable and writable by its owner alone.
    f.write(("[DT]\nSTNO=S001\nMACID=01\nSVR1=remote\nDBNM1=HQ\nSVR2=local\nDBNM2=POS\n"
             "OUTimer=5\n" +
             extra)
                .toUtf8());
  }

  Startup::Hooks recordingHooks() {
    Startup::Hooks h;
    h.createOrUpgradeTables = [this](db::Connection& c) {
      steps << (c.isOpen() ? QStringLiteral("createOrUpgradeTables(open)")
                           : QStringLiteral("createOrUpgradeTables(closed)"));
    };
    h.writeStartLog = [this](state::AppState& s, const QString& str) {
      steps << QStringLiteral("writeStartLog(%1,%2)")
                   .arg(str, s.local.isOpen() ? QStringLiteral("open") : QStringLiteral("closed"));
    };
    h.setComputerClock = [this](const QDateTime& t) { clockSetTo = t; };
    return h;
  }

  QTemporaryDir m_dir;
  QStringList steps;
  QDateTime clockSetTo;
  Scheduler scheduler{state, registry, errors};
  // Declared after `steps` and `scheduler`, since its hooks write to `steps` and it holds the
  // scheduler.
  Startup startup{state, scheduler, errors, recordingHooks()};
};

TEST_F(StartupTest, ACompleteConfigurationArmsTheStartUpStepAndTheRunner) {
  writeConfig(QStringLiteral("blBAK=N\nPRMIN=3\n"));
  EXPECT_EQ(startup.run(), Startup::Outcome::Completed);
  EXPECT_EQ(state.settings.stno, QStringLiteral("S001"));
  EXPECT_EQ(state.settings.svr2, QStringLiteral("local"));
  EXPECT_EQ(state.settings.outTimer, QStringLiteral("5"));
  EXPECT_EQ(state.settings.prmin, 3);
  EXPECT_TRUE(state.startUpStepTimer.isActive());
  EXPECT_TRUE(state.runnerTimer.isActive());
  // run() opens the local connection, calls both hooks on it, with an empty text for the start
  // log, and closes it again.
  EXPECT_EQ(steps, (QStringList{QStringLiteral("createOrUpgradeTables(open)"),
                                QStringLiteral("writeStartLog(,open)")}));
  EXPECT_FALSE(state.local.isOpen());  // the start-up step reopens it
  EXPECT_EQ(local->opens, 1);
  // Group 5 of the catalogue is the electronic invoice group.
  EXPECT_EQ(startup.catalogue().groupNames[5], QStringLiteral("電子發票"));
  EXPECT_TRUE(op.messages.empty());
  state.startUpStepTimer.stop();
  state.runnerTimer.stop();
}

TEST_F(StartupTest, WithoutAConfigurationFileItWarnsAndStartsNothing) {
  EXPECT_EQ(startup.run(), Startup::Outcome::Completed);
  EXPECT_EQ(op.warnings(), QStringList{QStringLiteral(" 尚未設定參數 !! ")});
  EXPECT_FALSE(state.startUpStepTimer.isActive());
  EXPECT_FALSE(state.runnerTimer.isActive());
  // Without a file, both hooks still run, but on a closed connection, and nothing is opened.
  EXPECT_EQ(steps, (QStringList{QStringLiteral("createOrUpgradeTables(closed)"),
                                QStringLiteral("writeStartLog(,closed)")}));
  EXPECT_EQ(local->opens, 0);
}

TEST_F(StartupTest, MissingRequiredValuesEndTheSequenceWithOneWarning) {
  QFile f(state.configPath);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly, QFile::ReadOwner | QFile::WriteOwner));
  // MACID and SVR2 are both missing, yet only one warning comes, naming 機號, and no hook runs.
  f.write("[DT]\nSTNO=S001\nSVR1=remote\nDBNM1=HQ\nDBNM2=POS\nOUTimer=5\n");
  f.close();
  EXPECT_EQ(startup.run(), Startup::Outcome::ConfigIncomplete);
  EXPECT_EQ(op.warnings(), QStringList{QStringLiteral("[機號]參數未輸入!\n\r")});
  EXPECT_FALSE(state.startUpStepTimer.isActive());
  EXPECT_FALSE(state.runnerTimer.isActive());
  EXPECT_TRUE(steps.isEmpty());
  EXPECT_EQ(local->opens, 0);
}

TEST_F(StartupTest, ALeadTimeThatIsNoNumberGoesToTheErrorBoxAndStopsTheSequence) {
  writeConfig(QStringLiteral("PRMIN=x\n"));
  EXPECT_EQ(startup.run(), Startup::Outcome::Failed);
  EXPECT_EQ(op.errors().size(), 1);
  // The store number read before the bad PRMIN is kept.
  EXPECT_EQ(state.settings.stno, QStringLiteral("S001"));  // what was read before it stays
  EXPECT_FALSE(state.startUpStepTimer.isActive());
  EXPECT_TRUE(steps.isEmpty());
}

TEST_F(StartupTest, ALocalServerAwayAtStartStillLeavesTheStartUpStepArmed) {
  writeConfig();
  // The first open fails: the run fails with one error, yet the start-up step timer stays armed
  // for a later try.
  local->refuseOpen = true;
  EXPECT_EQ(startup.run(), Startup::Outcome::Failed);
  EXPECT_EQ(op.errors().size(), 1);
  EXPECT_TRUE(state.startUpStepTimer.isActive());
  EXPECT_TRUE(steps.isEmpty());
  state.startUpStepTimer.stop();
  state.runnerTimer.stop();
}

TEST_F(StartupTest, TheStartUpStepOpensTheLocalConnectionForGoodAndStartsTheScheduler) {
  writeConfig();
  ASSERT_EQ(startup.run(), Startup::Outcome::Completed);
  steps.clear();
  startup.runStartUpStep();
  EXPECT_FALSE(state.startUpStepTimer.isActive());
  EXPECT_TRUE(state.local.isOpen());
  EXPECT_EQ(status.labelTexts(StatusOutput::Label::Local),
            QStringList{QStringLiteral("連線正常/green")});
  EXPECT_EQ(clockSetTo, local->clock);
  // OUTimer=5 gives 5 × 60000 = 300000 milliseconds.
  EXPECT_EQ(state.scheduleTimer.interval(), 300000);
  // The start-up step checks the tables again but writes no start log.
  EXPECT_EQ(steps, QStringList{QStringLiteral("createOrUpgradeTables(open)")});
  EXPECT_TRUE(scheduler.isRunning());
  EXPECT_TRUE(state.scheduleTimer.isActive());
  EXPECT_EQ(state.schedulerStartTime, local->clock);
  state.scheduleTimer.stop();
  state.runnerTimer.stop();
}

TEST_F(StartupTest, TheStartUpStepWithoutTheLocalServerLeavesTheSchedulerStopped) {
  writeConfig();
  ASSERT_EQ(startup.run(), Startup::Outcome::Completed);
  steps.clear();
  // The step's open fails: the label turns red, the scheduler stays stopped, and no message box is
  // shown.
  local->refuseOpen = true;
  startup.runStartUpStep();
  EXPECT_EQ(status.labelTexts(StatusOutput::Label::Local),
            QStringList{QStringLiteral("連線失敗/red")});
  EXPECT_FALSE(scheduler.isRunning());
  EXPECT_FALSE(state.scheduleTimer.isActive());
  EXPECT_TRUE(steps.isEmpty());
  EXPECT_TRUE(op.messages.empty());
  state.runnerTimer.stop();
}

TEST_F(StartupTest, ATimerFieldThatIsNoNumberEndsTheStepBeforeTheSchedulerStarts) {
  // "99999999" is refused like "5x" although it is all digits; times 60000 it would be beyond the
  // 32-bit int range.
  for (const char* bad : {"5x", "99999999"}) {
    SCOPED_TRACE(bad);
    writeConfig();
    ASSERT_EQ(startup.run(), Startup::Outcome::Completed);
    // Set after run() so that only the start-up step reads the bad value.
    state.settings.outTimer = QString::fromLatin1(bad);
    steps.clear();
    op.messages.clear();
    startup.runStartUpStep();
    // The label is green: the connection opened before the timer value was checked.
    EXPECT_EQ(status.labelTexts(StatusOutput::Label::Local).last(),
              QStringLiteral("連線正常/green"));
    EXPECT_EQ(op.errors().size(), 1);
    EXPECT_TRUE(steps.isEmpty());  // the tables were not checked
    EXPECT_FALSE(scheduler.isRunning());
  }
  state.runnerTimer.stop();
}

}  // namespace
}  // namespace dt::startup::test
