#include "status/StateCauses.h"

#include "status/StatusVerdict.h"

#include <QStringList>
#include <cmath>

namespace dt::status {

namespace {

QString itemText(const StateCause& cause) {
  const double hours = cause.item.hoursLeft;
  return QStringLiteral("%1 %2 deadline %3, %4 h %5")
      .arg(cause.type, cause.item.invoice,
           cause.item.deadline.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")))
      .arg(std::fabs(hours), 0, 'f', 1)
      .arg(hours < 0 ? QStringLiteral("overdue") : QStringLiteral("left"));
}

}  // namespace

QString causeReason(const StateCause& cause) {
  const QString deadline = cause.item.deadline.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
  switch (cause.kind) {
    case StateCause::Kind::LateItem:
      return QStringLiteral("%1 %2 passed its deadline %3")
          .arg(cause.type, cause.item.invoice, deadline);
    case StateCause::Kind::DueSoon:
      return QStringLiteral("%1 %2 is due by %3").arg(cause.type, cause.item.invoice, deadline);
    case StateCause::Kind::FailedUploads:
      return QStringLiteral("the upload failed on its last %1 runs").arg(cause.failedUploads);
    case StateCause::Kind::Mig31:
      return QStringLiteral("MIG 3.1 is written; the platform no longer takes it since 2026-01-01");
  }
  return {};
}

std::vector<StateCause> stateCauses(const StoreStatus& status) {
  std::vector<StateCause> causes;
  for (const TypeStatus& type : status.types) {
    if (!type.oldest) continue;
    if (type.oldest->hoursLeft < 0) {
      causes.push_back({StateCause::Kind::LateItem, type.type, *type.oldest, 0});
    } else if (type.oldest->hoursLeft < kWarningHours) {
      causes.push_back({StateCause::Kind::DueSoon, type.type, *type.oldest, 0});
    }
  }
  if (status.failedUploadRuns >= kFailedRunsForWarning) {
    causes.push_back({StateCause::Kind::FailedUploads, {}, {}, status.failedUploadRuns});
  }
  if (status.mig == QLatin1String("3.1") && status.now.date() >= kMig31End) {
    causes.push_back({StateCause::Kind::Mig31, {}, {}, 0});
  }
  return causes;
}

std::optional<TypedItem> mostUrgentItem(const StoreStatus& status) {
  std::optional<TypedItem> found;
  for (const TypeStatus& type : status.types) {
    if (type.oldest && (!found || type.oldest->deadline < found->item.deadline)) {
      found = TypedItem{type.type, *type.oldest};
    }
  }
  return found;
}

}  // namespace dt::status

namespace dt::status {

QString stateSummary(const StoreStatus& status) {
  QStringList causes;
  for (const StateCause& cause : stateCauses(status)) {
    const bool isItem =
        cause.kind == StateCause::Kind::LateItem || cause.kind == StateCause::Kind::DueSoon;
    causes << (isItem ? itemText(cause) : causeReason(cause));
  }
  QString line = stateWord(status.state);
  if (!causes.isEmpty()) line += QStringLiteral(" (") + causes.join(QStringLiteral("; ")) + ')';
  return line;
}

}  // namespace dt::status
