#pragma once

#include "status/StoreStatus.h"

#include <QDate>

namespace dt::status {

// Upload runs in a row that must fail before the store is warned.
inline constexpr int kFailedRunsForWarning = 3;
// An item is warned of when less than this many hours are left before its deadline.
inline constexpr double kWarningHours = 24.0;
// The day from which the platform no longer takes MIG 3.1 messages.
inline const QDate kMig31End{2026, 1, 1};

// Sets the state of the store and its reasons from what was read: LATE when an item has
// passed its deadline; WARNING when one is less than a day away, when the upload failed on
// its last runs, or when MIG 3.1 is written after the platform stopped taking it.
void judge(StoreStatus& status);

}  // namespace dt::status
