#include "screens/ScheduleRules.h"

#include "common/TextRules.h"
#include "scheduler/ScheduleRule.h"

namespace dt::screens {

QString checkScheduleTimes(const QString& btime, const QString& etime) {
  const QString b = common::trim32(btime);
  if (b.isEmpty()) return QStringLiteral("啟動時間 欄位必須輸入 !");
  const std::optional<int> begin = common::parseWholeNumber(b);
  if (!begin) return QStringLiteral("啟動時間輸入錯誤 !");
  const QString e = common::trim32(etime);
  if (e.isEmpty()) return QStringLiteral("結束時間 欄位必須輸入 !");
  const std::optional<int> end = common::parseWholeNumber(e);
  if (!end) return QStringLiteral("結束時間數值輸入錯誤 !");
  // An end of 0 stands for "no end": the order is not checked then.
  if (*end != 0 && *begin >= *end) return QStringLiteral("啟動時間不可小於或等於結束時間 !");
  // Each time as stored must be one the schedule tick reads as HHMM, or the tick skips the row.
  if (!scheduler::isWindowTime(btime)) return QStringLiteral("啟動時間輸入錯誤 !");
  if (!scheduler::isWindowTime(etime)) return QStringLiteral("結束時間輸入錯誤 !");
  return {};
}

}  // namespace dt::screens
