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

// The statement that reads this computer's schedule rows; the values are quoted.
QString scheduleStatement(const QString& macid, const QString& stno);

// The liveness row of one queued task code, written on the local connection.
void recordQueuedTask(state::AppState& state, const QString& taskCode);

// Appends a code to the task queue and writes its liveness row.
void queueTask(state::AppState& state, const QString& code);

// The schedule row at the rowset's cursor.
ScheduleRow scheduleRowAt(const db::Rowset& rows);

// The schedule tick: reads the schedule, decides which rows are due at the server's time
// and queues their codes. A failing schedule statement shows "連線失敗" on the local
// label and ends the tick; any other error (server time, an invalid window time, a failing
// liveness row) is raised and ends the tick, leaving codes queued so far in the queue.
void scheduleTick(state::AppState& state);

}  // namespace dt::scheduler
