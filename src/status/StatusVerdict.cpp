#include "status/StatusVerdict.h"

namespace dt::status {

namespace {

void raise(StoreStatus& status, StoreState state, const QString& reason) {
  if (state > status.state) status.state = state;
  status.reasons << reason;
}

void judgeType(StoreStatus& status, const TypeStatus& type) {
  if (!type.oldest) return;
  const OldestItem& item = *type.oldest;
  const QString deadline = item.deadline.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
  if (item.hoursLeft < 0) {
    raise(status, StoreState::Late,
          QStringLiteral("%1 %2 passed its deadline %3").arg(type.type, item.invoice, deadline));
  } else if (item.hoursLeft < kWarningHours) {
    raise(status, StoreState::Warning,
          QStringLiteral("%1 %2 is due by %3").arg(type.type, item.invoice, deadline));
  }
}

}  // namespace

QString stateWord(StoreState state) {
  switch (state) {
    case StoreState::Ok:
      return QStringLiteral("OK");
    case StoreState::Warning:
      return QStringLiteral("WARNING");
    case StoreState::Late:
      return QStringLiteral("LATE");
  }
  return {};
}

void judge(StoreStatus& status) {
  status.state = StoreState::Ok;
  status.reasons.clear();
  for (const TypeStatus& type : status.types) judgeType(status, type);
  if (status.failedUploadRuns >= kFailedRunsForWarning) {
    raise(status, StoreState::Warning,
          QStringLiteral("the upload failed on its last %1 runs").arg(status.failedUploadRuns));
  }
  if (status.mig == QLatin1String("3.1") && status.now.date() >= kMig31End) {
    raise(status, StoreState::Warning,
          QStringLiteral("MIG 3.1 is written; the platform no longer takes it since 2026-01-01"));
  }
}

}  // namespace dt::status
