#include "screens/StoreStatusText.h"

#include "status/StateCauses.h"

#include <cmath>

namespace dt::screens {

namespace {

using status::StateCause;
using status::StoreState;

QString shortTime(const QDateTime& time) { return time.toString(QStringLiteral("MM/dd hh:mm")); }

QString lastUploadText(const status::StoreStatus& status) {
  if (!status.lastUpload) return QStringLiteral("尚無上傳紀錄");
  const status::LastUpload& last = *status.lastUpload;
  QString text = QStringLiteral("上次上傳 ") + shortTime(last.time);
  if (!last.error.isEmpty()) return text + QStringLiteral(" 錯誤: ") + last.error;
  return text + QStringLiteral(" 送出 %1 筆").arg(last.sent);
}

QString causeText(const StateCause& cause) {
  const QString deadline = cause.item.deadline.toString(QStringLiteral("yyyy/MM/dd hh:mm"));
  switch (cause.kind) {
    case StateCause::Kind::LateItem:
      return QStringLiteral("%1 %2 已逾上傳期限 %3 (%4)")
          .arg(cause.type, cause.item.invoice, deadline, timeLeftText(cause.item.hoursLeft));
    case StateCause::Kind::DueSoon:
      return QStringLiteral("%1 %2 上傳期限 %3 (%4)")
          .arg(cause.type, cause.item.invoice, deadline, timeLeftText(cause.item.hoursLeft));
    case StateCause::Kind::FailedUploads:
      return QStringLiteral("上傳已連續失敗 %1 次").arg(cause.failedUploads);
    case StateCause::Kind::Mig31:
      return QStringLiteral("使用 MIG 3.1 格式，平台自 2026/01/01 起不再收受");
  }
  return {};
}

}  // namespace

QString stateCaption(StoreState state) {
  switch (state) {
    case StoreState::Ok:
      return QStringLiteral("OK 正常");
    case StoreState::Warning:
      return QStringLiteral("WARNING 警告");
    case StoreState::Late:
      return QStringLiteral("LATE 逾期");
  }
  return {};
}

QColor stateColour(StoreState state) {
  switch (state) {
    case StoreState::Ok:
      return QColor(0, 128, 0);
    case StoreState::Warning:
      return QColor(230, 120, 0);
    case StoreState::Late:
      return QColor(255, 0, 0);
  }
  return {};
}

QString timeLeftText(double hoursLeft) {
  const QString how = hoursLeft < 0 ? QStringLiteral("逾期") : QStringLiteral("剩");
  const double hours = std::fabs(hoursLeft);
  if (hours < 1) {
    return QStringLiteral("%1 %2 分鐘").arg(how).arg(static_cast<int>(std::floor(hours * 60)));
  }
  return QStringLiteral("%1 %2 小時").arg(how).arg(static_cast<int>(std::floor(hours)));
}

QString figuresText(const status::StoreStatus& status) {
  const std::optional<status::TypedItem> urgent = status::mostUrgentItem(status);
  const QString item =
      urgent ? QStringLiteral("%1 %2 %3")
                   .arg(urgent->type, urgent->item.invoice, timeLeftText(urgent->item.hoursLeft))
             : QStringLiteral("無待上傳資料");
  return item + QStringLiteral(" | ") + lastUploadText(status);
}

QStringList causeTexts(const status::StoreStatus& status) {
  QStringList texts;
  for (const StateCause& cause : status::stateCauses(status)) texts << causeText(cause);
  return texts;
}

QString hintText(const scheduler::StoreStatusReading& reading) {
  if (!reading.status) return kStatusUnreadable;
  const QStringList causes = causeTexts(*reading.status);
  QString text = stateCaption(reading.status->state);
  if (!causes.isEmpty()) text += QLatin1Char('\n') + causes.join(QLatin1Char('\n'));
  return text;
}

}  // namespace dt::screens
