/*
 * Exercises runnerTick and executeTask on SchedulerFixture, whose registry records each code it
 * runs in ran, throws for codes in failWith, and calls onPump after each task. A tick trims each
 * queued code and runs only exact matches. It opens the remote connection once when there is work
 * and closes it at the end unless remoteInUse holds it. A routine that throws is moved to the back
 * of the queue and ends the tick. Its error text reaches the error box once, until the text
 * changes or the task runs cleanly.
 */
#include "scheduler/TaskRunner.h"
#include "support/SchedulerFixture.h"

namespace dt::scheduler::test {
namespace {

using dt::test::SchedulerFixture;

using state::StatusOutput;

// tick runs one runner tick with the fixture's state, registry and error box; remoteLabel gives
// every text the remote label showed, in order.
class TaskRunner : public SchedulerFixture {
 protected:
  void tick() { runnerTick(state, registry, errors); }
  QStringList remoteLabel() const { return status.labelTexts(StatusOutput::Label::Remote); }
};

TEST_F(TaskRunner, WorksTheQueueOffInOrderAndClosesTheRemoteConnectionAfterwards) {
  state.taskQueue = QStringList{QStringLiteral("INVC0401"), QStringLiteral("INVUPLOAD")};
  tick();
  // The remote label turns green before the first task, and the queue list is redrawn after each
  // task without the code just run. The close and the completion line come only after the last
  // task.
  EXPECT_EQ(
      status.log,
      (QStringList{QStringLiteral("remote:連線正常/green"),
                   QStringLiteral("status:INVC0401 處理中..."), QStringLiteral("ran:INVC0401"),
                   QStringLiteral("queue:INVUPLOAD"), QStringLiteral("status:INVUPLOAD 處理中..."),
                   QStringLiteral("ran:INVUPLOAD"), QStringLiteral("queue:"),
                   QStringLiteral("remote:連線中斷/red"),
                   QStringLiteral("status: 2017/02/03 10:05 傳送完成....")}));
  EXPECT_TRUE(state.taskQueue.isEmpty());
  EXPECT_FALSE(state.remote.isOpen());
  EXPECT_EQ(remote->opens, 1);
  EXPECT_EQ(pumps, 2);  // after each task
  // The runner timer is running again when the tick returns.
  EXPECT_TRUE(state.runnerTimer.isActive());
  EXPECT_TRUE(op.messages.empty());
}

TEST_F(TaskRunner, DispatchesOnlyExactCodesAndTrimsQueueItems) {
  state.taskQueue = QStringList{QStringLiteral("DATA1500"), QStringLiteral(" INVD0401 "),
                                QStringLiteral("invc0401"), QStringLiteral("INVC0401X")};
  tick();
  // Only the trimmed INVD0401 matches; the other three are dropped without running or raising an
  // error, yet each still shows its processing line.
  EXPECT_EQ(ran, QStringList{QStringLiteral("INVD0401")});
  EXPECT_EQ(
      status.activities.mid(0, 4),
      (QStringList{QStringLiteral("DATA1500 處理中..."), QStringLiteral("INVD0401 處理中..."),
                   QStringLiteral("invc0401 處理中..."), QStringLiteral("INVC0401X 處理中...")}));
  EXPECT_TRUE(state.taskQueue.isEmpty());
}

// onPump fires after INVC0401 has run, so INVC0501 joins the queue mid-tick and runs before the
// tick returns.
TEST_F(TaskRunner, CodesQueuedWhileItWorksRunInTheSameTick) {
  state.taskQueue = QStringList{QStringLiteral("INVC0401")};
  onPump = [this] {
    if (ran.size() == 1) state.taskQueue << QStringLiteral("INVC0501");
  };
  tick();
  EXPECT_EQ(ran, (QStringList{QStringLiteral("INVC0401"), QStringLiteral("INVC0501")}));
}

TEST_F(TaskRunner, AFailingRoutineGoesToTheBackAndIsReportedOnceWhileItPersists) {
  failWith.insert(QStringLiteral("INVC0501"), QStringLiteral("找不到目錄"));
  state.taskQueue = QStringList{QStringLiteral("INVC0401"), QStringLiteral("INVC0501"),
                                QStringLiteral("INVUPLOAD")};
  tick();
  // INVC0401 runs, then INVC0501 throws and goes behind INVUPLOAD. The tick stops there, so
  // INVUPLOAD waits for the next tick.
  EXPECT_EQ(state.taskQueue,
            (QStringList{QStringLiteral("INVUPLOAD"), QStringLiteral("INVC0501")}));
  EXPECT_EQ(status.queues.back(), state.taskQueue);  // the window's list shows the new order
  EXPECT_EQ(ran, (QStringList{QStringLiteral("INVC0401"), QStringLiteral("INVC0501")}));
  // The end of the tick ran all the same.
  EXPECT_TRUE(state.runnerTimer.isActive());
  EXPECT_FALSE(state.remote.isOpen());
  EXPECT_EQ(remoteLabel().last(), QStringLiteral("連線中斷/red"));
  EXPECT_EQ(op.errors(), QStringList{QStringLiteral("找不到目錄")});
  tick();
  tick();
  // Each of the two later ticks runs INVC0501 again and fails with the same text, so the count
  // reaches 3 while the box has shown only once.
  EXPECT_EQ(ran.count(QStringLiteral("INVC0501")), 3);
  EXPECT_EQ(op.errors().size(), 1);  // no box per tick
  // Another error of the same task is news.
  failWith.insert(QStringLiteral("INVC0501"), QStringLiteral("FTP 無回應"));
  tick();
  EXPECT_EQ(op.errors(), (QStringList{QStringLiteral("找不到目錄"), QStringLiteral("FTP 無回應")}));
  // Once it has run cleanly, the same error later is reported again.
  failWith.remove(QStringLiteral("INVC0501"));
  tick();
  EXPECT_TRUE(state.taskQueue.isEmpty());
  failWith.insert(QStringLiteral("INVC0501"), QStringLiteral("找不到目錄"));
  state.taskQueue << QStringLiteral("INVC0501");
  tick();
  // The third box: the clean run cleared the remembered error.
  EXPECT_EQ(op.errors().size(), 3);
}

// A code that fails at every tick must not starve the codes queued behind it: the tick
// still ends at the error, and the next one runs the others before trying it again.
TEST_F(TaskRunner, AFailingCodeDoesNotStarveTheCodesBehindIt) {
  failWith.insert(QStringLiteral("INVUPLOAD"), QStringLiteral("FTP 無回應"));
  state.taskQueue = QStringList{QStringLiteral("INVUPLOAD"), QStringLiteral("INVC0401"),
                                QStringLiteral("INVC0501")};
  tick();
  EXPECT_EQ(ran, QStringList{QStringLiteral("INVUPLOAD")});
  // The failing INVUPLOAD moves from first to last, so the next tick reaches INVC0401 and INVC0501
  // before trying it again.
  EXPECT_EQ(state.taskQueue, (QStringList{QStringLiteral("INVC0401"), QStringLiteral("INVC0501"),
                                          QStringLiteral("INVUPLOAD")}));
  ran.clear();
  tick();
  EXPECT_EQ(ran, (QStringList{QStringLiteral("INVC0401"), QStringLiteral("INVC0501"),
                              QStringLiteral("INVUPLOAD")}));
  EXPECT_EQ(state.taskQueue, QStringList{QStringLiteral("INVUPLOAD")});
  EXPECT_EQ(op.errors(), QStringList{QStringLiteral("FTP 無回應")});
  // Once the service centre answers, the upload runs and the queue is empty.
  failWith.remove(QStringLiteral("INVUPLOAD"));
  tick();
  EXPECT_TRUE(state.taskQueue.isEmpty());
}

TEST_F(TaskRunner, ARunnerTickInsideTheOpenErrorBoxAddsNoSecondBox) {
  failWith.insert(QStringLiteral("INVC0401"), QStringLiteral("發票資料錯誤"));
  state.taskQueue = QStringList{QStringLiteral("INVC0401")};
  int nested = 0;
  op.duringMessage = [&](const dt::test::OperatorRecorder::Message&) {
    if (nested++ < 3) tick();  // the box is modal; the runner's timer keeps ticking
  };
  tick();
  // The nested tick reruns the still-queued INVC0401, which fails with the same text and so opens
  // no box. duringMessage therefore fires once, ran holds two runs, and the depth never passes
  // one.
  EXPECT_EQ(nested, 1);
  EXPECT_EQ(ran.size(), 2);
  EXPECT_EQ(op.errors().size(), 1);
  EXPECT_EQ(op.maxDepth, 1);
}

TEST_F(TaskRunner, WhileARunNowIsBusyTheRemoteConnectionStaysOpen) {
  state.remoteInUse = true;
  state.taskQueue = QStringList{QStringLiteral("INVC0401")};
  tick();
  EXPECT_EQ(ran, QStringList{QStringLiteral("INVC0401")});
  // While remoteInUse is set, the tick leaves the connection open and writes no completion line.
  EXPECT_TRUE(state.remote.isOpen());
  EXPECT_EQ(remoteLabel(), QStringList{QStringLiteral("連線正常/green")});
  EXPECT_EQ(status.activities.last(), QStringLiteral("INVC0401 處理中..."));
  // The first tick after the run-now has ended closes it, though the queue is empty.
  state.remoteInUse = false;
  tick();
  EXPECT_FALSE(state.remote.isOpen());
  EXPECT_EQ(remoteLabel().last(), QStringLiteral("連線中斷/red"));
  EXPECT_EQ(status.activities.last(), QStringLiteral(" 2017/02/03 10:05 傳送完成...."));
  // Closing did not reopen it, so there is still only one open.
  EXPECT_EQ(remote->opens, 1);
}

TEST_F(TaskRunner, AHeadOfficeOutageDoesNotHoldUpTheQueue) {
  remote->refuseOpen = true;
  state.taskQueue = QStringList{QStringLiteral("INVC0401"), QStringLiteral("INVUPLOAD")};
  tick();
  // The refused open shows the failure label, and the tasks run anyway.
  EXPECT_EQ(remoteLabel(), QStringList{QStringLiteral("連線失敗/red")});
  EXPECT_EQ(ran, (QStringList{QStringLiteral("INVC0401"), QStringLiteral("INVUPLOAD")}));
  EXPECT_TRUE(state.taskQueue.isEmpty());
  EXPECT_TRUE(state.runnerTimer.isActive());
  // Nothing was open to close.
  EXPECT_FALSE(status.activities.contains(QStringLiteral(" 2017/02/03 10:05 傳送完成....")));
  EXPECT_TRUE(op.messages.empty());
  // The next tick with work tries the head office again.
  remote->refuseOpen = false;
  state.taskQueue << QStringLiteral("INVC0401");
  tick();
  EXPECT_EQ(remoteLabel(),
            (QStringList{QStringLiteral("連線失敗/red"), QStringLiteral("連線正常/green"),
                         QStringLiteral("連線中斷/red")}));
  EXPECT_EQ(remote->opens, 2);
}

TEST_F(TaskRunner, AnEmptyQueueWithTheRemoteClosedChangesNothingOnScreen) {
  // Stopping the timer first shows that even an idle tick restarts it, while opening nothing and
  // writing no status.
  state.runnerTimer.stop();
  tick();
  EXPECT_TRUE(status.log.isEmpty());
  EXPECT_EQ(remote->opens, 0);
  EXPECT_TRUE(state.runnerTimer.isActive());
}

TEST_F(TaskRunner, ExecutingATaskShowsTheCodeAndPassesRoutineErrorsOn) {
  failWith.insert(QStringLiteral("INVD0501"), QStringLiteral("壞了"));
  // executeTask shows the processing line and lets the routine's error through; an unregistered
  // code shows the line, runs nothing and does not throw.
  EXPECT_THROW(executeTask(state, registry, QStringLiteral("INVD0501")), std::runtime_error);
  EXPECT_EQ(status.activities, QStringList{QStringLiteral("INVD0501 處理中...")});
  executeTask(state, registry, QStringLiteral("NOSUCH"));
  EXPECT_EQ(status.activities.last(), QStringLiteral("NOSUCH 處理中..."));
  EXPECT_EQ(ran, QStringList{QStringLiteral("INVD0501")});
}

}  // namespace
}  // namespace dt::scheduler::test
