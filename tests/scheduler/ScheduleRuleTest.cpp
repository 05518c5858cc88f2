#include "scheduler/ScheduleError.h"
#include "scheduler/ScheduleRule.h"

#include <gtest/gtest.h>

namespace dt::scheduler {
namespace {

// 2017-02-03 is a Friday; times without a date fall on it.
QDateTime at(const QString& text) {
  const QString full = text.size() <= 12 ? QStringLiteral("2017-02-03 ") + text : text;
  QDateTime d = QDateTime::fromString(full, QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
  if (!d.isValid()) d = QDateTime::fromString(full, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
  return d;
}

ScheduleRow row(const QString& btime, const QString& etime, const QString& act,
                const QVariant& todayFlag = true) {
  ScheduleRow r;
  r.prgnm = QStringLiteral("INVC0401");
  r.btime = btime;
  r.etime = etime;
  r.act = act;
  r.weekDays.fill(false);
  r.weekDays[5] = todayFlag;  // Friday
  return r;
}

struct RuleCase {
  const char* name;
  const char* btime;
  const char* etime;
  const char* act;
  const char* started;
  const char* time;
  int period;
  bool endedBefore;  // the catch-up as the previous tick left it
  bool due;
  bool endedAfter;  // the catch-up after this tick's check
};

// Every tick first runs the catch-up check, then the rule, as the tick does.
const RuleCase kCases[] = {
    // "*" rows and the catch-up mark.
    {"StarFirstTickAfterStartOutsideWindow", "0800", "0900", "*", "07:58:20", "08:03:20.350", 5,
     false, true, true},
    {"StarSecondTickPreviousTickInside", "0800", "0900", "*", "07:58:20", "08:08:20.400", 5, true,
     false, true},
    {"StarStartedInsideWindowNotQueuedThatDay", "0800", "0900", "*", "08:30:10", "08:35:10.200", 5,
     false, false, true},
    {"StarWhileCatchUpRunsQueuedAtEveryTick", "0800", "0900", "*", "08:30:10", "08:35:10.000", 5,
     false, true, false},
    {"StarAfterWindowEnd", "0800", "0900", "*", "07:58:20", "09:03:20.100", 5, true, false, true},
    {"StarOneMinuteWindowFirstSecond", "0800", "0800", "*", "07:00:00", "08:00:00.000", 5, true,
     true, true},
    {"StarOneMinuteWindowLastSecond", "0800", "0800", "*", "07:00:00", "08:00:59.900", 5, true,
     true, true},
    {"StarOneMinuteWindowMissed", "0800", "0800", "*", "07:58:20", "08:03:20.100", 5, true, false,
     true},
    {"StarJustBeforeWindow", "0800", "0800", "*", "07:00:00", "07:59:59.999", 5, true, false, true},
    {"StarPreviousTickWrapsToPreviousEvening", "0000", "0010", "*", "2017-02-02 23:00:00",
     "00:02:00.000", 5, true, true, true},
    {"StarLateWindowPreviousTickInside", "2355", "2359", "*", "20:00:00", "23:59:50.000", 1, true,
     false, true},
    {"StarLateWindowFirstTick", "2355", "2359", "*", "20:00:00", "23:58:30.000", 5, true, true,
     true},
    // A window whose start lies after its end never holds a tick.
    {"WindowAcrossMidnightLateEvening", "2200", "0200", "*", "20:00:00", "23:00:00", 5, true, false,
     true},
    {"WindowAcrossMidnightEarlyMorning", "2200", "0200", "*", "2017-02-02 20:00:00", "01:00:00", 5,
     true, false, true},
    {"WindowAcrossMidnightNumeric", "2200", "0200", "1", "20:00:00", "23:00:00", 5, true, false,
     true},
    // Every k-th tick, counted in clock minutes from the start.
    {"Act3At5Minutes", "0000", "2359", "3", "10:00:30", "10:05:30.200", 5, false, false, true},
    {"Act3At10Minutes", "0000", "2359", "3", "10:00:30", "10:10:30.200", 5, true, false, true},
    {"Act3At15Minutes", "0000", "2359", "3", "10:00:30", "10:15:30.200", 5, true, true, true},
    {"Act3At30Minutes", "0000", "2359", "3", "10:00:30", "10:30:30.200", 5, true, true, true},
    {"Act3At45Minutes", "0000", "2359", "3", "10:00:30", "10:45:30.200", 5, true, true, true},
    {"Act3SecondsDoNotCount", "0000", "2359", "3", "10:00:59", "10:15:01.000", 5, true, true, true},
    {"Act1EveryTick", "0000", "2359", "1", "10:00:30", "10:05:30.200", 5, false, true, true},
    {"Act1OutsideWindow", "0800", "0900", "1", "07:00:00", "09:05:00", 5, true, false, true},
    {"Act12", "0000", "2359", "12", "10:00:00", "11:00:00", 5, true, true, true},
    {"ActTrimmed", "0000", "2359", " 3 ", "10:00:30", "10:15:30.200", 5, true, true, true},
    {"Act2Hourly23h", "0000", "2359", "2", "22:00:05", "23:00:05.100", 60, false, false, true},
    {"Act2HourlyMidnight", "0000", "2359", "2", "2017-02-02 22:00:05", "00:00:05.100", 60, true,
     true, true},
    {"Act2Hourly1h", "0000", "2359", "2", "2017-02-02 22:00:05", "01:00:05.100", 60, true, false,
     true},
    {"Act7AcrossMidnight1435Minutes", "0000", "2359", "7", "2017-02-02 23:58:00", "00:03:00", 5,
     true, true, true},
    {"ExtraCharactersOfTimeIgnored", "0800xx", "0900 ", "*", "07:58:20", "08:03:20.350", 5, false,
     true, true},
};

class ScheduleRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(ScheduleRule, DecidesAsTheTickWould) {
  const RuleCase& c = GetParam();
  TickContext tick;
  tick.started = at(QString::fromLatin1(c.started));
  tick.time = at(QString::fromLatin1(c.time));
  ASSERT_TRUE(tick.started.isValid() && tick.time.isValid());
  tick.period = c.period;
  tick.weekDay = 5;
  tick.catchUpEnded = catchUpEnded(c.endedBefore, tick.time, tick.started, tick.period);
  EXPECT_EQ(tick.catchUpEnded, c.endedAfter);
  EXPECT_EQ(isDue(row(QString::fromLatin1(c.btime), QString::fromLatin1(c.etime),
                      QString::fromLatin1(c.act)),
                  tick),
            c.due);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScheduleRule, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TickContext insideWindow() {
  TickContext tick;
  tick.started = at(QStringLiteral("07:00:00"));
  tick.time = at(QStringLiteral("10:00:00"));
  tick.period = 5;
  tick.catchUpEnded = true;
  tick.weekDay = 5;
  return tick;
}

TEST(ScheduleRuleWeekDay, OnlyATrueFlagOfTheServersWeekDayCounts) {
  TickContext tick = insideWindow();
  EXPECT_TRUE(isDue(row("0000", "2359", "1", true), tick));
  EXPECT_FALSE(isDue(row("0000", "2359", "1", false), tick));
  EXPECT_FALSE(isDue(row("0000", "2359", "1", QVariant()), tick));  // empty
  EXPECT_TRUE(isDue(row("0000", "2359", "1", 1), tick));
  EXPECT_TRUE(isDue(row("0000", "2359", "1", QStringLiteral("1")), tick));
  EXPECT_FALSE(isDue(row("0000", "2359", "1", QStringLiteral("")), tick));
  // The same row on another week day: w5 is on, w0 (Sunday) is off.
  tick.weekDay = 0;
  EXPECT_FALSE(isDue(row("0000", "2359", "1", true), tick));
  ScheduleRow sunday = row("0000", "2359", "1", false);
  sunday.weekDays[0] = true;
  EXPECT_TRUE(isDue(sunday, tick));
}

TEST(ScheduleRuleErrors, WindowTimesThatAreNoTimeEndTheTickWhereverTheTickIs) {
  const TickContext tick = insideWindow();
  for (const char* bad : {"800", "0", "", "2400", "0860", "ab00", "08:0"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(isDue(row(QString::fromLatin1(bad), "2359", "1"), tick), ScheduleError);
    EXPECT_THROW(isDue(row("0000", QString::fromLatin1(bad), "1"), tick), ScheduleError);
    // Checked before the week day and the window: an off row fails all the same.
    EXPECT_THROW(isDue(row(QString::fromLatin1(bad), "0001", "*", false), tick), ScheduleError);
  }
  EXPECT_EQ(windowStart(QStringLiteral("0805")), QTime(8, 5, 0));
  EXPECT_EQ(windowEnd(QStringLiteral("2359")), QTime(23, 59, 59));
}

TEST(ScheduleRuleErrors, RepetitionAndPeriodThatCannotCountRaise) {
  TickContext tick = insideWindow();
  EXPECT_THROW(isDue(row("0000", "2359", "x"), tick), ScheduleError);
  EXPECT_THROW(isDue(row("0000", "2359", "0"), tick), ScheduleError);
  tick.period = 0;
  EXPECT_THROW(isDue(row("0000", "2359", "2"), tick), ScheduleError);
  // Outside its window the repetition is never looked at.
  EXPECT_FALSE(isDue(row("0000", "0001", "x"), insideWindow()));
}

TEST(ScheduleRulePeriod, TheTimerFieldMustBeAWholeNumber) {
  EXPECT_EQ(periodMinutes(QStringLiteral("5")), 5);
  EXPECT_EQ(periodMinutes(QStringLiteral(" 60")), 60);
  for (const char* bad : {"", "5 ", "x", "1.5"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(periodMinutes(QString::fromLatin1(bad)), ScheduleError);
  }
}

TEST(ScheduleRulePreviousTick, IsNMinutesBackToTheSecondAndWrapsAtMidnight) {
  EXPECT_EQ(previousTick(at(QStringLiteral("08:03:20.999")), 5), QTime(7, 58, 20));
  EXPECT_EQ(previousTick(at(QStringLiteral("00:02:00")), 5), QTime(23, 57, 0));
  EXPECT_EQ(previousTick(at(QStringLiteral("10:00:00")), 24 * 60), QTime(10, 0, 0));
  EXPECT_EQ(previousTick(at(QStringLiteral("00:30:00")), 25 * 60), QTime(23, 30, 0));
}

TEST(ScheduleRuleCatchUp, SetOnceMoreThanNMinutesLieBetweenStartAndTickAndNeverCleared) {
  const QDateTime S = at(QStringLiteral("10:00:00"));
  EXPECT_FALSE(catchUpEnded(false, S.addSecs(300), S, 5));
  EXPECT_TRUE(catchUpEnded(false, S.addMSecs(300001), S, 5));
  EXPECT_TRUE(catchUpEnded(false, S.addDays(-1), S, 5));  // a server clock set back
  EXPECT_TRUE(catchUpEnded(true, S, S, 5));
}

}  // namespace
}  // namespace dt::scheduler
