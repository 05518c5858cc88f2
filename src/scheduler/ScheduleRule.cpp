/*
 * Decides, for one schedule row and one tick, whether the row's task is due. rowFaults screens a
 * row with the same readers isDue relies on and reports every fault at once. isDue then checks the
 * window to the second and the week-day flag. It then applies either the once-per-window rule,
 * using previousTick and the catch-up state, or the every-k-th-tick rule.
 */
#include "scheduler/ScheduleRule.h"

#include "common/TextRules.h"
#include "scheduler/ScheduleError.h"

#include <cstdlib>
#include <optional>

namespace dt::scheduler {

namespace {

constexpr int kSecondsPerDay = 24 * 3600;

// Window comparisons are made to the second: the window's end minute counts up to its
// second 59 whatever the milliseconds of the tick.
int secondOfDay(const QTime& t) { return t.hour() * 3600 + t.minute() * 60 + t.second(); }

int clockMinute(const QDateTime& d) { return d.time().hour() * 60 + d.time().minute(); }

// The hour comes from characters 1-2 and the minute from 3-4, so "0830" splits into "08" and "30".
// Anything past the fourth character is never read.
std::optional<QTime> readWindowTime(const QString& text, int second) {
  const auto hour = common::parseWholeNumber(text.mid(0, 2));
  const auto minute = common::parseWholeNumber(text.mid(2, 2));
  if (!hour || !minute || *hour < 0 || *hour > 23 || *minute < 0 || *minute > 59) {
    return std::nullopt;
  }
  return QTime(*hour, *minute, second);
}

QTime windowTime(const QString& text, int second) {
  const std::optional<QTime> t = readWindowTime(text, second);
  if (!t) throw ScheduleError(QStringLiteral("排程時間「%1」不是有效的時間 (HHMM)").arg(text));
  return *t;
}

// A week-day column holds a bit: a number, or as text a blank, "0", "1", "true" or "false".
bool isWeekDayValue(const QVariant& flag) {
  // This accepts the same shapes isWeekDayOn reads. A valid value other than "1", "true" or a
  // nonzero number therefore counts as off, not as a fault.
  if (flag.isNull() || flag.typeId() == QMetaType::Bool) return true;
  if (flag.typeId() == QMetaType::QString) {
    const QString t = common::trim32(flag.toString()).toLower();
    return t.isEmpty() || t == QLatin1String("0") || t == QLatin1String("1") ||
           t == QLatin1String("true") || t == QLatin1String("false");
  }
  bool ok = false;
  flag.toLongLong(&ok);
  return ok;
}

bool isRepetition(const QString& act) {
  if (act == QLatin1String("*")) return true;
  const auto every = common::parseWholeNumber(act);
  return every && *every >= 1 && *every <= 12;
}

}  // namespace

// Any whole number passes here, zero included; isDue refuses a zero period when a repetition needs
// it.
int periodMinutes(const QString& timerText) {
  const auto n = common::parseWholeNumber(timerText);
  if (!n) throw ScheduleError(QStringLiteral("計時器「%1」不是有效的整數").arg(timerText));
  return *n;
}

bool isWindowTime(const QString& text) { return readWindowTime(text, 0).has_value(); }

QTime windowStart(const QString& btime) { return windowTime(btime, 0); }
QTime windowEnd(const QString& etime) { return windowTime(etime, 59); }

bool catchUpEnded(bool endedBefore, const QDateTime& time, const QDateTime& started, int period) {
  if (endedBefore) return true;
  // The difference must be strictly more than the period. With period 5 and a start at 08:00:00, a
  // tick at 08:05:00 (300000 ms) has not ended the catch-up, but one at 08:05:01 has.
  return std::llabs(started.msecsTo(time)) > static_cast<long long>(period) * 60000;
}

QTime previousTick(const QDateTime& time, int period) {
  const long long back = static_cast<long long>(period) * 60 % kSecondsPerDay;
  // Adding a day before the modulo keeps the result non-negative. A tick at 00:03:10 with period 5
  // gives 190 - 300 + 86400 = 86290, which is 23:58:10.
  const long long previous = (secondOfDay(time.time()) - back + kSecondsPerDay) % kSecondsPerDay;
  return QTime(0, 0).addSecs(static_cast<int>(previous));
}

bool isWeekDayOn(const QVariant& flag) {
  if (flag.isNull()) return false;
  if (flag.typeId() == QMetaType::Bool) return flag.toBool();
  if (flag.typeId() == QMetaType::QString) {
    const QString t = common::trim32(flag.toString());
    return t == QLatin1String("1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
  }
  bool ok = false;
  const long long v = flag.toLongLong(&ok);
  return ok && v != 0;
}

QStringList rowFaults(const ScheduleRow& row) {
  QStringList faults;
  if (!isWindowTime(row.btime)) {
    faults << QStringLiteral("啟動時間「%1」不是有效的時間 (HHMM)").arg(row.btime);
  }
  if (!isWindowTime(row.etime)) {
    faults << QStringLiteral("結束時間「%1」不是有效的時間 (HHMM)").arg(row.etime);
  }
  const QString act = common::trim32(row.act);
  if (!isRepetition(act)) {
    faults << QStringLiteral("執行頻率「%1」不是 * 或 1 到 12 的整數").arg(act);
  }
  for (int d = 0; d < 7; ++d) {
    const QVariant& flag = row.weekDays[static_cast<size_t>(d)];
    if (!isWeekDayValue(flag)) {
      faults << QStringLiteral("星期欄位 w%1「%2」不是有效的值").arg(d).arg(flag.toString());
    }
  }
  return faults;
}

bool isDue(const ScheduleRow& row, const TickContext& tick) {
  const QTime start = windowStart(row.btime);
  const QTime end = windowEnd(row.etime);
  const QString act = common::trim32(row.act);
  const int now = secondOfDay(tick.time.time());
  if (now < secondOfDay(start) || now > secondOfDay(end)) return false;
  if (tick.weekDay < 0 || tick.weekDay > 6) {
    throw ScheduleError(QStringLiteral("星期「%1」不在 0 到 6 之間").arg(tick.weekDay));
  }
  if (!isWeekDayOn(row.weekDays[static_cast<size_t>(tick.weekDay)])) return false;
  const bool once = act == QLatin1String("*");
  // Once the catch-up has ended, a "*" row fires only on its window's first tick. With window
  // 0800-0900 and period 10, a tick at 08:05 (previous 07:55) is due, but one at 08:15 (previous
  // 08:05) is not. Before that, every tick in the window is due.
  if (once && tick.catchUpEnded) {
    const int previous = secondOfDay(previousTick(tick.time, tick.period));
    if (secondOfDay(start) <= previous && previous <= secondOfDay(end)) return false;
  }
  if (once) return true;
  const auto every = common::parseWholeNumber(act);
  if (!every) throw ScheduleError(QStringLiteral("執行頻率「%1」不是有效的整數").arg(act));
  if (*every == 0 || tick.period == 0) {
    throw ScheduleError(QStringLiteral("執行頻率或計時器為 0，無法計算排程"));
  }
  // This counts clock minutes only, ignoring the date. Take a start at 08:00, period 5 and every
  // 3. A tick at 08:15 gives 15 / 5 = 3 and 3 % 3 = 0, so it is due; one at 08:20 gives 4 % 3 = 1,
  // so it is not.
  const int minutes = std::abs(clockMinute(tick.time) - clockMinute(tick.started));
  return (minutes / tick.period) % *every == 0;
}

}  // namespace dt::scheduler
