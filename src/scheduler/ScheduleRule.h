#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <array>

namespace dt::scheduler {

// The columns of one m_sysauto2 row that decide whether its task is due.
struct ScheduleRow {
  QString prgnm;                     // the task code, blank-padded as stored
  QString seq;                       // the row's number among its task code's rows
  QString btime;                     // window start, HHMM
  QString etime;                     // window end, HHMM (the whole minute counts)
  QString act;                       // "*" once per window, or k = 1..12 for every k-th tick
  std::array<QVariant, 7> weekDays;  // w0 (Sunday) .. w6 (Saturday); null counts as off
};

// What one tick knows besides the row: all times are the local server's clock.
struct TickContext {
  QDateTime time;             // the tick's server time
  QDateTime started;          // when the scheduler was last started (AppState::schedulerStartTime)
  int period = 0;             // the period in minutes (the timer field)
  bool catchUpEnded = false;  // as this tick's catch-up check left it
  int weekDay = 0;            // the server's week day, 0 Sunday .. 6 Saturday
};

// The period in minutes from the timer field's text; a text that is no whole number raises
// ScheduleError.
int periodMinutes(const QString& timerText);

// The start (second 0) and end (second 59) of a daily window from an HHMM text:
// characters 1-2 the hour, 3-4 the minute, the rest ignored. A text that makes no valid
// time ("800" reads as hour 80, "0" has no minute) raises ScheduleError.
QTime windowStart(const QString& btime);
// Whether a text makes a window time in that way.
bool isWindowTime(const QString& text);
QTime windowEnd(const QString& etime);

// The catch-up check every tick makes first: whether the catch-up after a start has ended,
// given whether it had ended before this tick. It ends once the tick's `time` and the
// `started` time lie more than `period` minutes apart, and never starts again here.
bool catchUpEnded(bool endedBefore, const QDateTime& time, const QDateTime& started, int period);

// The time of day of the previous tick (`time` less `period` minutes, wrapping across
// midnight to the previous evening), to the second.
QTime previousTick(const QDateTime& time, int period);

// Whether a week-day column holds "on" (a true bit); null and anything else is off.
bool isWeekDayOn(const QVariant& flag);

// What keeps the tick from reading a row, one text per fault, none when it reads: a window
// time that is no HHMM time, a repetition that is neither "*" nor a whole number from 1 to
// 12, a week-day column that holds neither a number nor a blank, "0", "1", "true" or "false".
// A row with a fault is skipped by the tick, whatever the time or the day.
QStringList rowFaults(const ScheduleRow& row);

// The rule for one row: true when its code is to be queued at this tick. Raises
// ScheduleError for a window time that is no valid time (before anything else is looked
// at) and for a repetition that is no whole number or zero, or a period of zero, when the
// rule needs them.
bool isDue(const ScheduleRow& row, const TickContext& tick);

}  // namespace dt::scheduler
