#pragma once

#include "scheduler/ScheduleRule.h"

#include <QString>

namespace dt::db {
class Rowset;
}
namespace dt::state {
class AppState;
}

namespace dt::scheduler {

class ErrorBox;

// The statement that reads this computer's schedule rows; the values are quoted.
QString scheduleStatement(const QString& macid, const QString& stno);

// The liveness row of one queued task code, written on the local connection.
void recordQueuedTask(state::AppState& state, const QString& taskCode);

// Appends a code to the task queue and writes its liveness row.
void queueTask(state::AppState& state, const QString& code);

// The schedule row at the rowset's cursor. A missing column raises DbError.
ScheduleRow scheduleRowAt(const db::Rowset& rows);

// The schedule tick: reads the schedule, decides which rows are due at the server's time
// and queues their codes. A row that cannot be read (see rowFaults) or decided on is skipped
// and every other row is looked at as usual; the faults go to `errors` after the rows, each
// row's fault once while it stays the same (shown again when it changes, or comes back after
// the row was read cleanly). A failing schedule statement shows "連線失敗" on the local label
// and ends the tick; any other error (server time, the timer field, a failing liveness row)
// is raised and ends the tick, leaving codes queued so far in the queue.
void scheduleTick(state::AppState& state, ErrorBox& errors);

}  // namespace dt::scheduler
