#include "status/StatusJson.h"

#include <QJsonArray>
#include <cmath>

namespace dt::status {

namespace {

constexpr double kHundredths = 100.0;

QString timeText(const QDateTime& time) {
  return time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QJsonValue oldestJson(const std::optional<OldestItem>& oldest) {
  if (!oldest) return QJsonValue::Null;
  return QJsonObject{
      {QStringLiteral("invoice"), oldest->invoice},
      {QStringLiteral("date"), timeText(oldest->date)},
      {QStringLiteral("buyer"), oldest->buyer == BuyerKind::Business ? QStringLiteral("business")
                                                                     : QStringLiteral("consumer")},
      {QStringLiteral("deadline"), timeText(oldest->deadline)},
      {QStringLiteral("hours_left"), std::round(oldest->hoursLeft * kHundredths) / kHundredths}};
}

QJsonObject typeJson(const TypeStatus& type) {
  return QJsonObject{{QStringLiteral("due"), type.due},
                     {QStringLiteral("refused"), type.refused},
                     {QStringLiteral("waiting"), type.waiting},
                     {QStringLiteral("written"), type.written},
                     {QStringLiteral("unconfirmed"), type.unconfirmed},
                     {QStringLiteral("uploaded_today"), type.uploadedToday},
                     {QStringLiteral("uploaded_7days"), type.uploaded7Days},
                     {QStringLiteral("oldest"), oldestJson(type.oldest)}};
}

QJsonValue lastUploadJson(const std::optional<LastUpload>& last) {
  if (!last) return QJsonValue::Null;
  return QJsonObject{{QStringLiteral("time"), timeText(last->time)},
                     {QStringLiteral("sent"), last->sent},
                     {QStringLiteral("error"), last->error.isEmpty() ? QJsonValue(QJsonValue::Null)
                                                                     : QJsonValue(last->error)}};
}

}  // namespace

QJsonObject statusJson(const StoreStatus& status) {
  QJsonObject types;
  for (const TypeStatus& type : status.types) types.insert(type.type, typeJson(type));
  return QJsonObject{{QStringLiteral("state"), stateWord(status.state)},
                     {QStringLiteral("now"), timeText(status.now)},
                     {QStringLiteral("mig"), status.mig},
                     {QStringLiteral("reasons"), QJsonArray::fromStringList(status.reasons)},
                     {QStringLiteral("types"), types},
                     {QStringLiteral("last_upload"), lastUploadJson(status.lastUpload)}};
}

}  // namespace dt::status
