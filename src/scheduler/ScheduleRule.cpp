#include "scheduler/ScheduleRule.h"

#include "common/TextRules.h"
#include "scheduler/ScheduleError.h"

#include <cstdlib>

namespace dt::scheduler {

namespace {

constexpr int kSecondsPerDay = 24 * 3600;

// Window comparisons are made to the second: the window's end minute counts up to its
// second 59 whatever the milliseconds of the tick.
int secondOfDay(const QTime& t) { return t.hour() * 3600 + t.minute() * 60 + t.second(); }

int clockMinute(const QDateTime& d) { return d.time().hour() * 60 + d.time().minute(); }

QTime windowTime(const QString& text, int second) {
  const auto hour = common::tryStrToInt(text.mid(0, 2));
  const auto minute = common::tryStrToInt(text.mid(2, 2));
  if (!hour || !minute || *hour < 0 || *hour > 23 || *minute < 0 || *minute > 59) {
    throw ScheduleError(QStringLiteral("排程時間「%1」不是有效的時間 (HHMM)").arg(text));
  }
  return QTime(*hour, *minute, second);
}

}  // namespace

int periodMinutes(const QString& outEdit) {
  const auto n = common::tryStrToInt(outEdit);
  if (!n) throw ScheduleError(QStringLiteral("計時器「%1」不是有效的整數").arg(outEdit));
  return *n;
}

QTime windowStart(const QString& btime) { return windowTime(btime, 0); }
QTime windowEnd(const QString& etime) { return windowTime(etime, 59); }

bool catchUpOver(bool blOverTm, const QDateTime& T, const QDateTime& S, int N) {
  if (blOverTm) return true;
  return std::llabs(S.msecsTo(T)) > static_cast<long long>(N) * 60000;
}

QTime previousTick(const QDateTime& T, int N) {
  const long long back = static_cast<long long>(N) * 60 % kSecondsPerDay;
  const long long p = (secondOfDay(T.time()) - back + kSecondsPerDay) % kSecondsPerDay;
  return QTime(0, 0).addSecs(static_cast<int>(p));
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

bool isDue(const ScheduleRow& row, const TickContext& tick) {
  const QTime B = windowStart(row.btime);
  const QTime E = windowEnd(row.etime);
  const QString act = common::trim32(row.act);
  const int now = secondOfDay(tick.T.time());
  if (now < secondOfDay(B) || now > secondOfDay(E)) return false;
  if (tick.W < 0 || tick.W > 6) {
    throw ScheduleError(QStringLiteral("星期「%1」不在 0 到 6 之間").arg(tick.W));
  }
  if (!isWeekDayOn(row.w[static_cast<size_t>(tick.W)])) return false;
  const bool once = act == QLatin1String("*");
  if (once && tick.blOverTm) {
    const int p = secondOfDay(previousTick(tick.T, tick.N));
    if (secondOfDay(B) <= p && p <= secondOfDay(E)) return false;
  }
  if (once) return true;
  const auto k = common::tryStrToInt(act);
  if (!k) throw ScheduleError(QStringLiteral("執行頻率「%1」不是有效的整數").arg(act));
  if (*k == 0 || tick.N == 0) {
    throw ScheduleError(QStringLiteral("執行頻率或計時器為 0，無法計算排程"));
  }
  const int m = std::abs(clockMinute(tick.T) - clockMinute(tick.S));
  return (m / tick.N) % *k == 0;
}

}  // namespace dt::scheduler
