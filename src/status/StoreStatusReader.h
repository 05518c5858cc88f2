#pragma once

#include "db/Connection.h"
#include "status/StoreStatus.h"
#include "status/TypeStatusReader.h"

namespace dt::state {
class AppState;
}

namespace dt::status {

// Reads the whole status of the store at `now` from its database and its message folders,
// one entry per type of the configured version, and judges it. Raises the database error.
StoreStatus readStoreStatus(db::Connection& local, const StatusSources& sources,
                            const QDateTime& now);

// The same for the running program: its settings, its local connection and its clock.
StoreStatus readStoreStatus(state::AppState& app);

}  // namespace dt::status
