#pragma once

#include "db/Connection.h"

#include <QDateTime>

namespace dt::scheduler {

// The local server's clock as the scheduler reads it. A database error passes to the
// caller.
QDateTime hcGetDBTime(db::Connection& conn);
// The server's week day, 0 Sunday .. 6 Saturday.
int hcGetWeek(db::Connection& conn);

}  // namespace dt::scheduler
