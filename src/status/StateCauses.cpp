#include "status/StateCauses.h"

#include "status/StatusVerdict.h"

namespace dt::status {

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
