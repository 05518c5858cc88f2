#pragma once

#include "status/StoreStatus.h"

namespace dt::status {

// Upload runs in a row that must fail before the store is warned.
inline constexpr int kFailedRunsForWarning = 3;

// Sets the state of the store and its reasons from what was read: LATE when an item has
// passed its deadline; WARNING when one is less than a day away, when the upload failed on
// its last runs, or when MIG 3.1 is written after the platform stopped taking it.
void judge(StoreStatus& status);

}  // namespace dt::status
