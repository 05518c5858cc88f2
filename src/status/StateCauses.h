#pragma once

#include "status/StoreStatus.h"

#include <vector>

namespace dt::status {

// One reason why the store is not OK, with the figures a reader names it by.
struct StateCause {
  enum class Kind {
    LateItem,       // an item has passed its deadline
    DueSoon,        // an item's deadline is less than a day away
    FailedUploads,  // the upload failed on its last runs
    Mig31           // MIG 3.1 is written after the platform stopped taking it
  };
  Kind kind = Kind::LateItem;
  QString type;           // the message type of an item
  OldestItem item;        // the item, for LateItem and DueSoon
  int failedUploads = 0;  // for FailedUploads
};

// The causes of the status's state, the one place that decides them (judge() sets the state
// and the reasons from them): the items of each type first, then the failed uploads, then the
// message version.
std::vector<StateCause> stateCauses(const StoreStatus& status);

// A cause as one of the status's reasons, in English ("C0401 AB00000012 is due by ...").
QString causeReason(const StateCause& cause);

// The item of all types whose deadline comes first, with its type; none when nothing waits.
struct TypedItem {
  QString type;
  OldestItem item;
};
std::optional<TypedItem> mostUrgentItem(const StoreStatus& status);

// The state word and its causes in brackets, in English, e.g.
// "WARNING (C0401 AB00000012 deadline 2026-12-13 23:59:59, 5.2 h left)".
QString stateSummary(const StoreStatus& status);

}  // namespace dt::status
