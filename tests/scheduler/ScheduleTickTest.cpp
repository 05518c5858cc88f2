#include "db/DbError.h"
#include "scheduler/ScheduleError.h"
#include "scheduler/ScheduleTick.h"
#include "scheduler/TaskRunner.h"
#include "support/SchedulerFixture.h"

namespace dt::scheduler::test {
namespace {

using dt::test::SchedulerFixture;

using state::StatusOutput;

class ScheduleTick : public SchedulerFixture {
 protected:
  ScheduleTick() {
    // Started at 07:58:20; this is the first tick, five minutes and a little later.
    state.schedulerStartTime = at(QStringLiteral("07:58:20"));
  }
  QStringList localLabel() const { return status.labelTexts(StatusOutput::Label::Local); }
};

TEST_F(ScheduleTick, SendsTheScheduleStatementAsWrittenWithQuotedValues) {
  state.settings.stno = QStringLiteral("S'01");
  scheduleTick(state);
  ASSERT_FALSE(local->statements().isEmpty());
  EXPECT_EQ(local->statements().first(),
            QStringLiteral("select * from m_sysauto2 where  ((ISNUMERIC(act)=0 and act='*') or ( "
                           "ISNUMERIC(act)=1 and cast(act as int)>=1 and cast(act as int)<=12) )  "
                           "and macid='01' and stno='S''01'"));
  EXPECT_EQ(local->statements().mid(1),
            (QStringList{QStringLiteral("select datepart(weekday,getdate())- 1 as Week "),
                         QStringLiteral("select GetDate() as CurTime ")}));
}

TEST_F(ScheduleTick, DuplicateRowsQueueTheCodeTwiceWithTwoLivenessRows) {
  local->addRow(QStringLiteral("INVC0401"), QStringLiteral("0800"), QStringLiteral("0900"),
                QStringLiteral("*"));
  local->addRow(QStringLiteral("INVUPLOAD"), QStringLiteral("1000"), QStringLiteral("1100"),
                QStringLiteral("*"));
  local->addRow(QStringLiteral("INVC0401"), QStringLiteral("0000"), QStringLiteral("2359"),
                QStringLiteral("1"));
  scheduleTick(state);
  EXPECT_EQ(state.taskQueue, (QStringList{QStringLiteral("INVC0401"), QStringLiteral("INVC0401")}));
  EXPECT_EQ(local->livenessCodes, state.taskQueue);
  EXPECT_EQ(local->statements().last(),
            QStringLiteral("insert into s_dtLive (stno,chkdt,prgnm,usrid,entdt)  values "
                           "('S001',getdate(),'INVC0401','app',getdate())"));
  EXPECT_EQ(localLabel(), QStringList{QStringLiteral("連線正常/green")});
  EXPECT_EQ(state.lastTickText, QStringLiteral("08:03"));
  EXPECT_EQ(status.lastTickTime, QStringLiteral("08:03"));
  EXPECT_TRUE(state.catchUpEnded);
  EXPECT_EQ(status.queues.back(), state.taskQueue);
  EXPECT_EQ(pumps, 3);  // once before each row
}

TEST_F(ScheduleTick, UsesTheServersWeekDayColumn) {
  local->clock = QDateTime(QDate(2017, 2, 5), QTime(8, 3, 20));  // a Sunday
  state.schedulerStartTime = local->clock.addSecs(-301);
  local->addRow(QStringLiteral("INVC0401"), QStringLiteral("0000"), QStringLiteral("2359"),
                QStringLiteral("1"), QStringLiteral("0111111"));
  local->addRow(QStringLiteral("INVC0501"), QStringLiteral("0000"), QStringLiteral("2359"),
                QStringLiteral("1"), QStringLiteral("1000000"));
  local->addRow(QStringLiteral("INVC0701"), QStringLiteral("0000"), QStringLiteral("2359"),
                QStringLiteral("1"), QStringLiteral(" 111111"));  // w0 empty
  scheduleTick(state);
  EXPECT_EQ(state.taskQueue, QStringList{QStringLiteral("INVC0501")});
}

TEST_F(ScheduleTick, AnInvalidWindowTimeEndsTheTickAfterEarlierCodesWereQueued) {
  local->addRow(QStringLiteral("INVC0401"), QStringLiteral("0800"), QStringLiteral("0900"),
                QStringLiteral("*"));
  local->addRow(QStringLiteral("INVC0501"), QStringLiteral("800"), QStringLiteral("0900"),
                QStringLiteral("*"));
  local->addRow(QStringLiteral("INVC0701"), QStringLiteral("0800"), QStringLiteral("0900"),
                QStringLiteral("*"));
  EXPECT_THROW(scheduleTick(state), ScheduleError);
  EXPECT_EQ(state.taskQueue, QStringList{QStringLiteral("INVC0401")});
  EXPECT_EQ(local->livenessCodes, QStringList{QStringLiteral("INVC0401")});
  EXPECT_EQ(pumps, 2);  // the third row was never reached
}

TEST_F(ScheduleTick, AFailingLivenessRowEndsTheTickAfterItsCodeWasQueued) {
  local->failLivenessFor = QStringLiteral("INVC0401");
  local->addRow(QStringLiteral("INVC0401"), QStringLiteral("0800"), QStringLiteral("0900"),
                QStringLiteral("*"));
  local->addRow(QStringLiteral("INVC0501"), QStringLiteral("0800"), QStringLiteral("0900"),
                QStringLiteral("*"));
  EXPECT_THROW(scheduleTick(state), db::DbError);
  EXPECT_EQ(state.taskQueue, QStringList{QStringLiteral("INVC0401")});
  EXPECT_TRUE(local->livenessCodes.isEmpty());
}

TEST_F(ScheduleTick, AFailingStatementShowsConnectionFailedAndQueuesNothing) {
  local->failSchedule = true;
  local->addRow(QStringLiteral("INVC0401"), QStringLiteral("0800"), QStringLiteral("0900"),
                QStringLiteral("*"));
  scheduleTick(state);
  EXPECT_EQ(localLabel(), QStringList{QStringLiteral("連線失敗/red")});
  EXPECT_TRUE(state.taskQueue.isEmpty());
  EXPECT_EQ(local->statements().size(), 1);  // neither the week day nor the time was read
  EXPECT_TRUE(state.lastTickText.isEmpty());
  // The next tick finds the server well again.
  local->failSchedule = false;
  scheduleTick(state);
  EXPECT_EQ(localLabel().last(), QStringLiteral("連線正常/green"));
  EXPECT_EQ(state.taskQueue, QStringList{QStringLiteral("INVC0401")});
}

TEST_F(ScheduleTick, ALostOrClosedLocalConnectionFailsEveryTickQuietly) {
  local->addRow(QStringLiteral("INVC0401"), QStringLiteral("0800"), QStringLiteral("0900"),
                QStringLiteral("*"));
  local->lost = true;
  scheduleTick(state);
  scheduleTick(state);
  state.local.close();
  scheduleTick(state);
  EXPECT_EQ(localLabel(), QStringList(3, QStringLiteral("連線失敗/red")));
  EXPECT_TRUE(state.taskQueue.isEmpty());
  EXPECT_TRUE(op.messages.empty());
}

TEST_F(ScheduleTick, APeriodThatIsNoWholeNumberFailsTheTickBeforeAnyRow) {
  state.settings.outTimer = QStringLiteral("5a");
  local->addRow(QStringLiteral("INVC0401"), QStringLiteral("0800"), QStringLiteral("0900"),
                QStringLiteral("*"));
  EXPECT_THROW(scheduleTick(state), ScheduleError);
  EXPECT_TRUE(state.taskQueue.isEmpty());
}

TEST_F(ScheduleTick, CatchUpEndsOnlyOnceMoreThanNMinutesHavePassed) {
  // Started inside the window: queued while catch-up runs, then not again that day.
  state.schedulerStartTime = at(QStringLiteral("08:30:10"));
  local->addRow(QStringLiteral("INVC0401"), QStringLiteral("0800"), QStringLiteral("0900"),
                QStringLiteral("*"));
  local->clock = at(QStringLiteral("08:35:10"));
  scheduleTick(state);
  EXPECT_FALSE(state.catchUpEnded);
  local->clock = at(QStringLiteral("08:40:10"), 20);
  scheduleTick(state);
  EXPECT_TRUE(state.catchUpEnded);
  EXPECT_EQ(state.taskQueue, QStringList{QStringLiteral("INVC0401")});
}

TEST_F(ScheduleTick, TheRunnerFiringInsideATickRunsCodesQueuedSoFar) {
  local->addRow(QStringLiteral("INVC0401"), QStringLiteral("0800"), QStringLiteral("0900"),
                QStringLiteral("*"));
  local->addRow(QStringLiteral("INVUPLOAD"), QStringLiteral("0800"), QStringLiteral("0900"),
                QStringLiteral("*"));
  bool inRunner = false;
  onPump = [&] {
    if (inRunner) return;
    inRunner = true;
    scheduler::runnerTick(state, registry, errors);
    inRunner = false;
  };
  scheduleTick(state);
  // INVC0401 ran before the tick looked at the second row; INVUPLOAD waits for the runner.
  EXPECT_EQ(ran, QStringList{QStringLiteral("INVC0401")});
  EXPECT_EQ(state.taskQueue, QStringList{QStringLiteral("INVUPLOAD")});
  EXPECT_EQ(local->livenessCodes,
            (QStringList{QStringLiteral("INVC0401"), QStringLiteral("INVUPLOAD")}));
}

}  // namespace
}  // namespace dt::scheduler::test
