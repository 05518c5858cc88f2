/*
 * Tests Scheduler, which handles the start/pause button and the run-now click, over the same
 * fixture. pauseOrResume reads the server clock, records the start time and text, and starts or
 * stops state.scheduleTimer while updating the button caption and kind. runNow opens the remote
 * connection, runs the registered task and then the transfer, reports completion and then any
 * error, and leaves the connection open for the runner to close. The last test checks the group
 * and entry layout of standardCatalogue.
 */
#include "scheduler/Scheduler.h"
#include "scheduler/TaskCatalogue.h"
#include "scheduler/TaskCodes.h"
#include "support/SchedulerFixture.h"

#include <QCoreApplication>
#include <stdexcept>

namespace dt::scheduler::test {
namespace {

using dt::test::SchedulerFixture;

using state::StatusOutput;
using Kind = StatusOutput::ButtonKind;

class SchedulerTest : public SchedulerFixture {
 protected:
  // A non-zero interval lets a start make the timer active. AZeroPeriodNeverTicks and
  // TheStatesTimersDriveTheTicks set it to zero.
  SchedulerTest() { state.scheduleTimer.setInterval(5 * 60000); }
  QStringList remoteLabel() const { return status.labelTexts(StatusOutput::Label::Remote); }
  Scheduler scheduler{state, registry, errors};
};

TEST_F(SchedulerTest, StartsAndPausesTheScheduleTimer) {
  EXPECT_EQ(scheduler.button().caption, QStringLiteral("暫   停"));
  EXPECT_EQ(scheduler.button().kind, Kind::Cancel);
  // Setting this to true first shows that a start resets it.
  state.catchUpEnded = true;
  local->clock = at(QStringLiteral("07:58:20"), 123);
  scheduler.pauseOrResume();
  EXPECT_TRUE(scheduler.isRunning());
  EXPECT_EQ(scheduler.button().caption, QStringLiteral("啟動中"));
  EXPECT_EQ(scheduler.button().kind, Kind::OK);
  EXPECT_EQ(status.buttonCaption, QStringLiteral("啟動中"));
  EXPECT_EQ(status.buttonKind, Kind::OK);
  // The start time is the server clock in full. The start text keeps only hours and minutes.
  EXPECT_EQ(state.schedulerStartTime, local->clock);
  EXPECT_EQ(state.schedulerStartText, QStringLiteral("07:58"));
  EXPECT_EQ(status.startTime, QStringLiteral("07:58"));
  EXPECT_FALSE(state.catchUpEnded);
  EXPECT_TRUE(state.scheduleTimer.isActive());
  state.taskQueue << QStringLiteral("INVC0401");
  scheduler.pauseOrResume();
  EXPECT_FALSE(scheduler.isRunning());
  EXPECT_EQ(status.buttonCaption, QStringLiteral("暫   停"));
  EXPECT_EQ(status.buttonKind, Kind::Cancel);
  EXPECT_FALSE(state.scheduleTimer.isActive());
  EXPECT_EQ(state.taskQueue, QStringList{QStringLiteral("INVC0401")});  // untouched
  // A resume starts counting from the server time of the resume.
  local->clock = at(QStringLiteral("09:00:00"));
  scheduler.pauseOrResume();
  EXPECT_EQ(state.schedulerStartTime, at(QStringLiteral("09:00:00")));
  EXPECT_TRUE(op.messages.empty());
}

TEST_F(SchedulerTest, StartFailureWarnsAndLeavesTheSchedulerPaused) {
  // When the server time cannot be read, the start is refused with a warning, not with an error.
  local->failClock = true;
  scheduler.pauseOrResume();
  EXPECT_EQ(op.warnings(), QStringList{QStringLiteral(" 連線失敗，請重新開啟程式 !! ")});
  EXPECT_FALSE(scheduler.isRunning());
  EXPECT_EQ(status.buttonCaption, QStringLiteral("暫   停"));
  EXPECT_FALSE(state.scheduleTimer.isActive());
  EXPECT_TRUE(op.errors().isEmpty());
}

TEST_F(SchedulerTest, WithoutTheLocalConnectionClicksOnlySayTheServerIsNotConnected) {
  // With no local connection, each click gives its own error, and the remote connection is never
  // opened.
  state.local.close();
  scheduler.pauseOrResume();
  scheduler.runNow(QStringLiteral("INVC0401"));
  EXPECT_EQ(op.errors(), QStringList(2, QStringLiteral("本機伺服器未連線 !")));
  EXPECT_EQ(op.messages.size(), 2u);
  EXPECT_FALSE(scheduler.isRunning());
  EXPECT_TRUE(ran.isEmpty());
  EXPECT_EQ(remote->opens, 0);
}

TEST_F(SchedulerTest, InBackupModeTheStartFailsButRunNowWorks) {
  // Backup mode blocks the scheduled start only. A manual run still goes through.
  state.settings.blBAK = true;
  scheduler.pauseOrResume();
  EXPECT_EQ(op.warnings(), QStringList{QStringLiteral(" 連線失敗，請重新開啟程式 !! ")});
  EXPECT_FALSE(scheduler.isRunning());
  EXPECT_FALSE(state.scheduleTimer.isActive());
  EXPECT_EQ(status.buttonCaption, QStringLiteral("暫   停"));
  scheduler.runNow(QStringLiteral("INVUPLOAD"));
  EXPECT_EQ(ran, QStringList{QStringLiteral("INVUPLOAD")});
}

TEST_F(SchedulerTest, AZeroPeriodNeverTicks) {
  // The scheduler reports itself as running, but a timer with a zero period is not started.
  state.scheduleTimer.setInterval(0);
  scheduler.pauseOrResume();
  EXPECT_TRUE(scheduler.isRunning());
  EXPECT_FALSE(state.scheduleTimer.isActive());
}

TEST_F(SchedulerTest, RunNowRunsTheTaskAndTheTransferHoldingTheRemoteConnection) {
  bool busyInTask = false;
  registry.add(QStringLiteral("INVD0401"), [&](state::AppState& s, const QString& code) {
    busyInTask = s.remoteInUse;
    ran << code;
  });
  registry.setTransfer([&](state::AppState& s) {
    EXPECT_TRUE(s.remote.isOpen());
    ran << QStringLiteral("transfer");
  });
  // The surrounding spaces are trimmed before the code is looked up.
  scheduler.runNow(QStringLiteral(" INVD0401 "));
  EXPECT_EQ(ran, (QStringList{QStringLiteral("INVD0401"), QStringLiteral("transfer")}));
  EXPECT_TRUE(busyInTask);
  EXPECT_FALSE(state.remoteInUse);
  EXPECT_EQ(state.currentTaskCode, QStringLiteral("INVD0401"));
  EXPECT_EQ(remoteLabel(), QStringList{QStringLiteral("連線正常/green")});
  EXPECT_EQ(op.informations(), QStringList{QStringLiteral("程式已執行完成 !")});
  // A run-now neither uses the queue nor writes liveness rows.
  EXPECT_TRUE(state.taskQueue.isEmpty());
  EXPECT_TRUE(local->livenessCodes.isEmpty());
  // Left open for the runner, whose next tick closes it.
  EXPECT_TRUE(state.remote.isOpen());
  scheduler.runnerTick();
  EXPECT_FALSE(state.remote.isOpen());
  EXPECT_EQ(remoteLabel().last(), QStringLiteral("連線中斷/red"));
  // A second run-now opens it afresh; one already open is used as it is.
  scheduler.runNow(QStringLiteral("INVD0401"));
  state.remoteInUse = true;  // a test login holds it
  scheduler.runNow(QStringLiteral("INVD0401"));
  EXPECT_EQ(remote->opens, 2);
}

TEST_F(SchedulerTest, RunNowWithoutAChosenItemAsksForOne) {
  // With no item chosen, the call only warns; it does not mark the remote connection in use or
  // open it.
  scheduler.runNow(std::nullopt);
  EXPECT_EQ(op.warnings(), QStringList{QStringLiteral("請先選擇資料類別 !")});
  EXPECT_EQ(op.messages.size(), 1u);
  EXPECT_TRUE(ran.isEmpty());
  EXPECT_FALSE(state.remoteInUse);
  EXPECT_EQ(remote->opens, 0);
}

TEST_F(SchedulerTest, RunNowWithTheHeadOfficeAwayRunsNothingButStillSaysItIsDone) {
  // When the remote connection cannot be opened, both the task and the transfer are skipped. The
  // operator still gets the done message and no error.
  remote->refuseOpen = true;
  bool transferred = false;
  registry.setTransfer([&](state::AppState&) { transferred = true; });
  scheduler.runNow(QStringLiteral("INVC0401"));
  EXPECT_EQ(remoteLabel(), QStringList{QStringLiteral("連線失敗/red")});
  EXPECT_TRUE(ran.isEmpty());
  EXPECT_FALSE(transferred);
  EXPECT_FALSE(state.remoteInUse);
  EXPECT_EQ(op.informations(), QStringList{QStringLiteral("程式已執行完成 !")});
  EXPECT_TRUE(op.errors().isEmpty());
}

TEST_F(SchedulerTest, ARunNowErrorComesAfterTheDoneMessage) {
  // Registers error text for this code; that text comes back as the error shown below.
  failWith.insert(QStringLiteral("INVC0401"), QStringLiteral("發票目錄不存在"));
  bool transferred = false;
  registry.setTransfer([&](state::AppState&) { transferred = true; });
  scheduler.runNow(QStringLiteral("INVC0401"));
  ASSERT_EQ(op.messages.size(), 2u);
  EXPECT_EQ(op.messages[0].kind, dt::test::OperatorRecorder::Kind::Information);
  EXPECT_EQ(op.messages[0].text, QStringLiteral("程式已執行完成 !"));
  EXPECT_EQ(op.messages[1].kind, dt::test::OperatorRecorder::Kind::Error);
  EXPECT_EQ(op.messages[1].text, QStringLiteral("發票目錄不存在"));
  // A failing task stops the run before the transfer.
  EXPECT_FALSE(transferred);
  EXPECT_FALSE(state.remoteInUse);
  // The same error of a second run-now is shown again: the operator asked for it.
  scheduler.runNow(QStringLiteral("INVC0401"));
  // Unlike a schedule fault, a run-now error is shown again each time.
  EXPECT_EQ(op.errors().size(), 2);
  // A failing transfer after a good task is reported the same way.
  failWith.clear();
  registry.setTransfer([](state::AppState&) { throw std::runtime_error("傳輸失敗"); });
  scheduler.runNow(QStringLiteral("INVC0401"));
  EXPECT_EQ(op.errors().last(), QStringLiteral("傳輸失敗"));
  // There is one done message for each of the three run-now calls, whatever their outcome.
  EXPECT_EQ(op.informations().size(), 3);
}

TEST_F(SchedulerTest, TheScheduleTickReportsItsErrorsThroughTheErrorBox) {
  state.schedulerStartTime = at(QStringLiteral("07:58:20"));
  local->addRow(QStringLiteral("INVC0401"), QStringLiteral("0800"), QStringLiteral("0900"),
                QStringLiteral("*"));
  // A start time of "0" makes the second row unreadable. The tick still queues the first row.
  local->addRow(QStringLiteral("INVC0501"), QStringLiteral("0"), QStringLiteral("0900"),
                QStringLiteral("*"));
  scheduler.scheduleTick();
  EXPECT_EQ(state.taskQueue, QStringList{QStringLiteral("INVC0401")});
  ASSERT_EQ(op.errors().size(), 1);
  EXPECT_TRUE(op.errors().first().contains(QStringLiteral("「0」")));
}

TEST_F(SchedulerTest, TheStatesTimersDriveTheTicks) {
  local->clock = at(QStringLiteral("07:58:20"));
  scheduler.pauseOrResume();
  local->addRow(QStringLiteral("INVC0401"), QStringLiteral("0000"), QStringLiteral("2359"),
                QStringLiteral("1"));
  // More than five minutes after the start, so the first timer tick queues the row with catch-up
  // ended.
  local->clock = at(QStringLiteral("08:03:21"));
  state.scheduleTimer.setInterval(0);
  state.scheduleTimer.start();
  // A zero-interval timer fires on the next event processing. The loop is capped at 100 rounds and
  // stops at the first liveness row.
  for (int i = 0; i < 100 && local->livenessCodes.isEmpty(); ++i) {
    QCoreApplication::processEvents();
  }
  scheduler.pauseOrResume();  // pause, so that no more ticks come
  ASSERT_FALSE(local->livenessCodes.isEmpty());
  state.runnerTimer.setInterval(0);
  state.runnerTimer.start();
  // The runner timer drains the queue. Several ticks may have queued the row before the pause, so
  // INVC0401 may have run more than once.
  for (int i = 0; i < 100 && !state.taskQueue.isEmpty(); ++i) QCoreApplication::processEvents();
  state.runnerTimer.stop();
  EXPECT_TRUE(state.taskQueue.isEmpty());
  EXPECT_FALSE(ran.isEmpty());
  EXPECT_TRUE(ran.filter(QStringLiteral("INVC0401")).size() == ran.size());
}

// Groups and entries are indexed from 1. Groups 1 to 5 have names, and groups 6 to 10 are empty.
TEST(TaskCatalogue, HoldsTheFiveTypesAndTheSixElectronicInvoiceTasks) {
  const TaskCatalogue c = standardCatalogue();
  EXPECT_EQ(c.groupNames[1], QStringLiteral("基本資料"));
  EXPECT_EQ(c.groupNames[2], QStringLiteral("顧客資料"));
  EXPECT_EQ(c.groupNames[3], QStringLiteral("銷售資料"));
  EXPECT_EQ(c.groupNames[4], QStringLiteral("人員資料"));
  EXPECT_EQ(c.groupNames[5], QStringLiteral("電子發票"));
  const QStringList invoices{QStringLiteral("INVC0401,C0401 開立發票訊息存證"),
                             QStringLiteral("INVC0501,C0501 作廢發票訊息存證"),
                             QStringLiteral("INVC0701,C0701 註銷發票訊息存證"),
                             QStringLiteral("INVD0401,D0401 折讓單訊息存證"),
                             QStringLiteral("INVD0501,D0501 作廢折讓單訊息存證"),
                             QStringLiteral("INVUPLOAD,電子發票上傳至加值中心")};
  int filled = 0;
  for (int t = 1; t <= 10; ++t) {
    if (t > 5) {
      EXPECT_TRUE(c.groupNames[static_cast<size_t>(t)].isEmpty());
    }
    // Only group 5 has entries, and its entries 1 to 6 follow standardTaskCodes in order. Each
    // entry reads "code,label".
    for (int e = 1; e <= 30; ++e) {
      const QString& text = c.entries[static_cast<size_t>(t)][static_cast<size_t>(e)];
      if (text.isEmpty()) continue;
      ++filled;
      EXPECT_EQ(t, 5);
      ASSERT_LE(e, invoices.size());
      EXPECT_EQ(text, invoices[e - 1]);
      EXPECT_EQ(text.section(QLatin1Char(','), 0, 0), standardTaskCodes()[e - 1]);
    }
  }
  // Six entries in all, so no other group has any.
  EXPECT_EQ(filled, 6);
}

}  // namespace
}  // namespace dt::scheduler::test
