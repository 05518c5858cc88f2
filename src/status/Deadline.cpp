#include "status/Deadline.h"

namespace dt::status {

namespace {

constexpr int kConsumerDays = 2;
constexpr int kBusinessDays = 7;
constexpr double kSecondsPerHour = 3600.0;

}  // namespace

BuyerKind buyerKindOf(const QString& bizno) {
  const QString id = bizno.trimmed();
  return id.isEmpty() || id == QLatin1String("0000000000") ? BuyerKind::Consumer
                                                           : BuyerKind::Business;
}

QDateTime legalDeadline(const QDateTime& issued, BuyerKind buyer) {
  if (!issued.isValid()) return {};
  const int days = buyer == BuyerKind::Business ? kBusinessDays : kConsumerDays;
  QDateTime deadline = issued;
  deadline.setDate(issued.date().addDays(days));
  deadline.setTime(QTime(23, 59, 59));
  return deadline;
}

double hoursLeft(const QDateTime& now, const QDateTime& deadline) {
  // Counted on the clock's face, as the program's other times are.
  const QDateTime from(now.date(), now.time(), Qt::UTC);
  const QDateTime to(deadline.date(), deadline.time(), Qt::UTC);
  return static_cast<double>(from.secsTo(to)) / kSecondsPerHour;
}

}  // namespace dt::status
