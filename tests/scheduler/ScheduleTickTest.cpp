/*
 * Tests scheduleTick against the fake local server, status recorder, operator recorder and
 * ErrorBox that SchedulerFixture provides. Each test seeds schedule rows with addRow (code, start
 * HHMM, end HHMM, frequency, and optionally a seven-character week-day string), sets the server
 * clock and the scheduler start time, and runs one or more ticks. It then checks the task queue,
 * the liveness codes, the statements sent, the local label and the operator messages. The
 * fixture's pump callback runs before each row, which lets a test run the task runner in the
 * middle of a tick.
 */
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
  // The start time is set more than one five-minute period before the fixture's clock, so the
  // first tick already ends catch-up, as DuplicateRowsQueueTheCodeTwiceWithTwoLivenessRows checks.
  ScheduleTick() {
    // Started at 07:58:20; this is the first tick, five minutes and a little later.
    state.schedulerStartTime = at(QStringLiteral("07:58:20"));
  }
  // Each text has the form "caption/colour", and there is one entry for each time the label was
  // set.
  QStringList localLabel() const { return status.labelTexts(StatusOutput::Label::Local); }
};

// The single quote in the store number is doubled inside the literal ('S''01'). The statement is
// compared character for character, double spaces included.
TEST_F(ScheduleTick, SendsTheScheduleStatementAsWrittenWithQuotedValues) {
  state.settings.stno = QStringLiteral("S'01");
  scheduleTick(state, errors);
  ASSERT_FALSE(local->statements().isEmpty());
  EXPECT_EQ(local->statements().first(),
            QStringLiteral("select * from m_sysauto2 where  ((ISNUMERIC(act)=0 and act='*') or ( "
                           "ISNUMERIC(act)=1 and cast(act as int)>=1 and cast(act as int)<=12) )  "
                           "and macid='01' and stno='S''01'"));
  // The week-day query and the server-time query follow the schedule query, in that order.
  EXPECT_EQ(local->statements().mid(1),
            (QStringList{QStringLiteral("select datepart(weekday,getdate())- 1 as Week "),
                         QStringLiteral("select GetDate() as CurTime ")}));
}

// At 08:03, the first row's 0800–0900 window holds and the third row covers the whole day, so
// INVC0401 is queued twice. INVUPLOAD's 1000–1100 window does not hold.
TEST_F(ScheduleTick, DuplicateRowsQueueTheCodeTwiceWithTwoLivenessRows) {
  local->addRow(QStringLiteral("INVC0401"), QStringLiteral("0800"), QStringLiteral("0900"),
                QStringLiteral("*"));
  local->addRow(QStringLiteral("INVUPLOAD"), QStringLiteral("1000"), QStringLiteral("1100"),
                QStringLiteral("*"));
  local->addRow(QStringLiteral("INVC0401"), QStringLiteral("0000"), QStringLiteral("2359"),
                QStringLiteral("1"));
  scheduleTick(state, errors);
  EXPECT_EQ(state.taskQueue, (QStringList{QStringLiteral("INVC0401"), QStringLiteral("INVC0401")}));
  // Each queued code gets its own liveness insert, in queue order, so the last statement belongs
  // to the second INVC0401.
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
  // Here the weekday query gives 0, which selects column w0.
  local->clock = QDateTime(QDate(2017, 2, 5), QTime(8, 3, 20));  // a Sunday
  state.schedulerStartTime = local->clock.addSecs(-301);
  // With w0 set to '0' this row is off today. INVC0501's w0 is '1', and INVC0701's blank w0 leaves
  // it off as well.
  local->addRow(QStringLiteral("INVC0401"), QStringLiteral("0000"), QStringLiteral("2359"),
                QStringLiteral("1"), QStringLiteral("0111111"));
  local->addRow(QStringLiteral("INVC0501"), QStringLiteral("0000"), QStringLiteral("2359"),
                QStringLiteral("1"), QStringLiteral("1000000"));
  local->addRow(QStringLiteral("INVC0701"), QStringLiteral("0000"), QStringLiteral("2359"),
                QStringLiteral("1"), QStringLiteral(" 111111"));  // w0 empty
  scheduleTick(state, errors);
  EXPECT_EQ(state.taskQueue, QStringList{QStringLiteral("INVC0501")});
}

// "800" has three digits, so only the second row is unreadable. Its fault names it as 序號 2, its
// one-based position.
TEST_F(ScheduleTick, AnInvalidWindowTimeSkipsItsRowAndTheRowsAfterItAreStillQueued) {
  local->addRow(QStringLiteral("INVC0401"), QStringLiteral("0800"), QStringLiteral("0900"),
                QStringLiteral("*"));
  local->addRow(QStringLiteral("INVC0501"), QStringLiteral("800"), QStringLiteral("0900"),
                QStringLiteral("*"));
  local->addRow(QStringLiteral("INVC0701"), QStringLiteral("0800"), QStringLiteral("0900"),
                QStringLiteral("*"));
  scheduleTick(state, errors);
  EXPECT_EQ(state.taskQueue, (QStringList{QStringLiteral("INVC0401"), QStringLiteral("INVC0701")}));
  EXPECT_EQ(local->livenessCodes, state.taskQueue);
  // The pump still runs before the skipped row, so the count stays at one per row.
  EXPECT_EQ(pumps, 3);
  EXPECT_EQ(op.errors(),
            QStringList{QStringLiteral("排程 INVC0501 (序號 2) 無法讀取，本次略過：啟動時間「800」"
                                       "不是有效的時間 (HHMM)")});
}

// One bad row among good ones, over several ticks: the good rows are queued at every tick,
// the bad row's fault is shown once while it stays the same, a new fault is shown, and a
// fault that comes back after the row was fixed is shown again.
TEST_F(ScheduleTick, ABadRowIsReportedOncePerFaultWhileEveryOtherRowIsQueued) {
  local->addRow(QStringLiteral("INVC0401"), QStringLiteral("0000"), QStringLiteral("2359"),
                QStringLiteral("1"));
  local->addRow(QStringLiteral("INVC0501"), QStringLiteral("0000"), QStringLiteral("2599"),
                QStringLiteral("1"));
  local->addRow(QStringLiteral("INVUPLOAD"), QStringLiteral("0000"), QStringLiteral("2359"),
                QStringLiteral("1"));
  // Column positions are looked up by name, so the edits below do not depend on the column order.
  const int etime = local->schedule.columns.indexOf(QStringLiteral("etime"));
  const int act = local->schedule.columns.indexOf(QStringLiteral("act"));
  // This is a reference to the second row, so each tick's edits change the row that the fake
  // server returns.
  QVariantList& bad = local->schedule.rows[1];
  const QString endFault = QStringLiteral(
      "排程 INVC0501 (序號 2) 無法讀取，本次略過：結束時間「2599」不是有效的時間 (HHMM)");
  // When a row has two faults, they are joined with a full-width semicolon into one text. That
  // text counts as a new fault, even though it contains the earlier one.
  const QString actFault = QStringLiteral(
      "排程 INVC0501 (序號 2) 無法讀取，本次略過：結束時間「2599」不是有效的時間 (HHMM)；"
      "執行頻率「abc」不是 * 或 1 到 12 的整數");
  const QStringList good{QStringLiteral("INVC0401"), QStringLiteral("INVUPLOAD")};
  struct Tick {
    QString etime, act;
    QStringList newErrors;
    QStringList queued;
  };
  const Tick ticks[] = {
      {"2599", "1", {endFault}, good},
      {"2599", "1", {}, good},                                   // the same fault: not shown again
      {"2599", "abc", {actFault}, good},                         // a second fault of the row: shown
      {"2359", "1", {}, {"INVC0401", "INVC0501", "INVUPLOAD"}},  // fixed: queued again
      {"2599", "1", {endFault}, good},                           // broken again: shown again
  };
  // Every row covers the whole day with frequency 1, so only the edits to the bad row change what
  // is queued from tick to tick.
  for (const Tick& t : ticks) {
    SCOPED_TRACE((t.etime + "/" + t.act).toStdString());
    bad[etime] = t.etime;
    bad[act] = t.act;
    // The queue and the messages are cleared, so each tick is checked only against what it added
    // itself.
    state.taskQueue.clear();
    op.messages.clear();
    // The clock moves on one five-minute period each time, as a real schedule timer would.
    local->clock = local->clock.addSecs(300);
    scheduleTick(state, errors);
    EXPECT_EQ(state.taskQueue, t.queued);
    EXPECT_EQ(op.errors(), t.newErrors);
  }
}

// Each value that keeps the tick from reading a row, beside a good row: the good row is
// queued, the bad one is not, and its fault names the value. The bad row is off today and
// outside its window where it can be: a fault is found whatever the time and the day.
TEST_F(ScheduleTick, EachUnreadableValueSkipsItsRowAndNamesTheValue) {
  struct Case {
    const char* column;
    QVariant value;
    QString fault;
  };
  // Hours of 24 and minutes of 60 are rejected, as are values that are not exactly four digits
  // (such as "0" and "09:00"). The frequency must be "*" or an integer from 1 to 12.
  const Case cases[] = {
      {"etime", "2599", "結束時間「2599」不是有效的時間 (HHMM)"},
      {"etime", "0", "結束時間「0」不是有效的時間 (HHMM)"},
      {"etime", "09:00", "結束時間「09:00」不是有效的時間 (HHMM)"},
      {"btime", "2460", "啟動時間「2460」不是有效的時間 (HHMM)"},
      {"btime", "0860", "啟動時間「0860」不是有效的時間 (HHMM)"},
      {"btime", "ab00", "啟動時間「ab00」不是有效的時間 (HHMM)"},
      {"btime", QVariant(), "啟動時間「」不是有效的時間 (HHMM)"},
      {"act", "-1", "執行頻率「-1」不是 * 或 1 到 12 的整數"},
      {"act", "abc", "執行頻率「abc」不是 * 或 1 到 12 的整數"},
      {"act", "0", "執行頻率「0」不是 * 或 1 到 12 的整數"},
      {"act", "13", "執行頻率「13」不是 * 或 1 到 12 的整數"},
      {"act", "", "執行頻率「」不是 * 或 1 到 12 的整數"},
      {"w3", "x", "星期欄位 w3「x」不是有效的值"},
      {"w5", "yes", "星期欄位 w5「yes」不是有效的值"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column + (": " + c.value.toString().toStdString()));
    local->schedule.rows.clear();
    local->addRow(QStringLiteral("INVC0401"), QStringLiteral("0000"), QStringLiteral("2359"),
                  QStringLiteral("1"));
    // The week string "0000000" and the 2000–2100 window keep this row from running on any day at
    // 08:03, so any skip comes from the fault alone.
    local->addRow(QStringLiteral("INVUPLOAD"), QStringLiteral("2000"), QStringLiteral("2100"),
                  QStringLiteral("1"), QStringLiteral("0000000"));
    // Only the column named by the case is replaced. The rest of the row stays readable.
    local->schedule.rows[1][local->schedule.columns.indexOf(QLatin1String(c.column))] = c.value;
    state.taskQueue.clear();
    op.messages.clear();
    scheduleTick(state, errors);
    EXPECT_EQ(state.taskQueue, QStringList{QStringLiteral("INVC0401")});
    EXPECT_EQ(
        op.errors(),
        QStringList{QStringLiteral("排程 INVUPLOAD (序號 2) 無法讀取，本次略過：") + c.fault});
  }
}

TEST_F(ScheduleTick, AcceptedWeekDayValuesAreNoFault) {
  local->addRow(QStringLiteral("INVC0401"), QStringLiteral("0000"), QStringLiteral("2359"),
                QStringLiteral("1"));
  QVariantList& row = local->schedule.rows[0];
  const int w0 = local->schedule.columns.indexOf(QStringLiteral("w0"));
  // These cover trimmed whitespace, case-insensitive TRUE and false, "0", an empty string and the
  // integer 0. None of them should cause a fault.
  const QVariant values[] = {QStringLiteral(" 1 "),   QStringLiteral("TRUE"), QStringLiteral("0"),
                             QStringLiteral("false"), QStringLiteral(""),     0};
  // This writes w0 through w5. The next line then replaces w5, today's column.
  for (int d = 0; d < 6; ++d) row[w0 + d] = values[d];
  row[w0 + 5] = QStringLiteral("True");  // today, a Friday
  scheduleTick(state, errors);
  EXPECT_EQ(state.taskQueue, QStringList{QStringLiteral("INVC0401")});
  EXPECT_TRUE(op.messages.empty());
}

// A tick ended by a failing liveness row still shows the faults it found before, and keeps
// them: the next tick does not show them again.
TEST_F(ScheduleTick, ATickEndedByAnErrorStillReportsTheFaultsFoundBefore) {
  // The end time 2599 makes this row faulty. The second row is readable, but its liveness insert
  // fails.
  local->addRow(QStringLiteral("INVC0501"), QStringLiteral("0800"), QStringLiteral("2599"),
                QStringLiteral("*"));
  local->addRow(QStringLiteral("INVC0401"), QStringLiteral("0800"), QStringLiteral("0900"),
                QStringLiteral("*"));
  local->failLivenessFor = QStringLiteral("INVC0401");
  // The DbError escapes the tick only after the first row's fault has already been shown.
  EXPECT_THROW(scheduleTick(state, errors), db::DbError);
  ASSERT_EQ(op.errors().size(), 1);
  EXPECT_TRUE(op.errors().first().contains(QStringLiteral("INVC0501")));
  local->failLivenessFor.clear();
  // The same fault on the next tick stays silent, so the fault was remembered even though the
  // earlier tick ended by throwing.
  scheduleTick(state, errors);
  EXPECT_EQ(op.errors().size(), 1);
}

// The code goes into the queue before its liveness insert runs. The failed insert then throws
// before the second row is read.
TEST_F(ScheduleTick, AFailingLivenessRowEndsTheTickAfterItsCodeWasQueued) {
  local->failLivenessFor = QStringLiteral("INVC0401");
  local->addRow(QStringLiteral("INVC0401"), QStringLiteral("0800"), QStringLiteral("0900"),
                QStringLiteral("*"));
  local->addRow(QStringLiteral("INVC0501"), QStringLiteral("0800"), QStringLiteral("0900"),
                QStringLiteral("*"));
  EXPECT_THROW(scheduleTick(state, errors), db::DbError);
  EXPECT_EQ(state.taskQueue, QStringList{QStringLiteral("INVC0401")});
  // A failed insert is not recorded, so no liveness codes appear.
  EXPECT_TRUE(local->livenessCodes.isEmpty());
}

TEST_F(ScheduleTick, AFailingStatementShowsConnectionFailedAndQueuesNothing) {
  // Only the first statement fails. The tick does not throw; it shows the failure on the local
  // label.
  local->failSchedule = true;
  local->addRow(QStringLiteral("INVC0401"), QStringLiteral("0800"), QStringLiteral("0900"),
                QStringLiteral("*"));
  scheduleTick(state, errors);
  EXPECT_EQ(localLabel(), QStringList{QStringLiteral("連線失敗/red")});
  EXPECT_TRUE(state.taskQueue.isEmpty());
  EXPECT_EQ(local->statements().size(), 1);  // neither the week day nor the time was read
  EXPECT_TRUE(state.lastTickText.isEmpty());
  // The next tick finds the server well again.
  local->failSchedule = false;
  scheduleTick(state, errors);
  EXPECT_EQ(localLabel().last(), QStringLiteral("連線正常/green"));
  EXPECT_EQ(state.taskQueue, QStringList{QStringLiteral("INVC0401")});
}

// A lost connection and a closed one are each reported as a red label only, with nothing shown to
// the operator.
TEST_F(ScheduleTick, ALostOrClosedLocalConnectionFailsEveryTickQuietly) {
  local->addRow(QStringLiteral("INVC0401"), QStringLiteral("0800"), QStringLiteral("0900"),
                QStringLiteral("*"));
  local->lost = true;
  scheduleTick(state, errors);
  scheduleTick(state, errors);
  state.local.close();
  scheduleTick(state, errors);
  EXPECT_EQ(localLabel(), QStringList(3, QStringLiteral("連線失敗/red")));
  EXPECT_TRUE(state.taskQueue.isEmpty());
  EXPECT_TRUE(op.messages.empty());
}

TEST_F(ScheduleTick, APeriodThatIsNoWholeNumberFailsTheTickBeforeAnyRow) {
  // The period setting has to parse as a whole number before any row is looked at, so no code is
  // queued.
  state.settings.outTimer = QStringLiteral("5a");
  local->addRow(QStringLiteral("INVC0401"), QStringLiteral("0800"), QStringLiteral("0900"),
                QStringLiteral("*"));
  EXPECT_THROW(scheduleTick(state, errors), ScheduleError);
  EXPECT_TRUE(state.taskQueue.isEmpty());
}

TEST_F(ScheduleTick, CatchUpEndsOnlyOnceMoreThanNMinutesHavePassed) {
  // Started inside the window: queued while catch-up runs, then not again that day.
  state.schedulerStartTime = at(QStringLiteral("08:30:10"));
  local->addRow(QStringLiteral("INVC0401"), QStringLiteral("0800"), QStringLiteral("0900"),
                QStringLiteral("*"));
  local->clock = at(QStringLiteral("08:35:10"));
  // Exactly five minutes after the start, so catch-up has not ended yet and the row is queued.
  scheduleTick(state, errors);
  EXPECT_FALSE(state.catchUpEnded);
  // Now a little more than ten minutes have passed, so catch-up ends. The queue is not cleared,
  // and it still holds a single entry, so the row was not queued again.
  local->clock = at(QStringLiteral("08:40:10"), 20);
  scheduleTick(state, errors);
  EXPECT_TRUE(state.catchUpEnded);
  EXPECT_EQ(state.taskQueue, QStringList{QStringLiteral("INVC0401")});
}

TEST_F(ScheduleTick, TheRunnerFiringInsideATickRunsCodesQueuedSoFar) {
  local->addRow(QStringLiteral("INVC0401"), QStringLiteral("0800"), QStringLiteral("0900"),
                QStringLiteral("*"));
  local->addRow(QStringLiteral("INVUPLOAD"), QStringLiteral("0800"), QStringLiteral("0900"),
                QStringLiteral("*"));
  bool inRunner = false;
  // The pump runs before each row, so the runner fires in the middle of the tick.
  onPump = [&] {
    // This guard keeps a pump that happens while the runner is working from starting a second,
    // nested runner.
    if (inRunner) return;
    inRunner = true;
    scheduler::runnerTick(state, registry, errors);
    inRunner = false;
  };
  // Before the first row the queue is empty, so nothing runs. Before the second row INVC0401 is
  // waiting, so the runner runs it.
  scheduleTick(state, errors);
  // INVC0401 ran before the tick looked at the second row; INVUPLOAD waits for the runner.
  EXPECT_EQ(ran, QStringList{QStringLiteral("INVC0401")});
  EXPECT_EQ(state.taskQueue, QStringList{QStringLiteral("INVUPLOAD")});
  EXPECT_EQ(local->livenessCodes,
            (QStringList{QStringLiteral("INVC0401"), QStringLiteral("INVUPLOAD")}));
}

}  // namespace
}  // namespace dt::scheduler::test
