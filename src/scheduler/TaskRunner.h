#pragma once

#include "logs/TaskFailures.h"

#include <QList>
#include <QString>

namespace dt::state {
class AppState;
}

namespace dt::scheduler {

class ErrorBox;
class TaskRegistry;

// Dispatch: shows "<code> 處理中..." and runs the code's routine; a code without a routine
// runs nothing. The routine's errors pass to the caller. Returns the failures the routine
// logged in the store's logs while it ran, which also go to StatusOutput::taskFailed (once,
// when there are any); none when the logs cannot be read.
QList<logs::LoggedFailure> executeTask(state::AppState& state, const TaskRegistry& registry,
                                       const QString& taskCode);

// Closes and reopens the remote connection from the remote settings and shows the outcome
// on the head office's connection label ("連線正常" green, "連線失敗" red). True when it opened.
bool openRemote(state::AppState& state);

// Run-now of the chosen data item: sets remoteInUse, opens the remote connection unless it is
// open, runs the task of `item` (trimmed, kept as currentTaskCode) and then the sales slip
// transfer, and leaves the remote connection open for the runner to close. Always, also when the
// remote connection did not open or a step failed, clears remoteInUse and says
// "程式已執行完成 !", or as a warning "程式已執行完成，但作業發生錯誤 !" when the task logged a
// failure (the activity text then shows the failure);
// an error of the task or the transfer then passes to the caller. False when the remote
// connection could not be opened, so that nothing ran.
bool runNow(state::AppState& state, const TaskRegistry& registry, const QString& item);

// The runner tick: tries the remote connection when there is work, works the queue off in
// order (whether or not the remote connection opened: no queued task needs it), restarts
// its timer and closes the remote connection when no run-now holds it. A failing routine
// ends the tick and goes to the back of the queue, and its error goes to the error box,
// once while it persists. When a task logged a failure, the activity text ends the tick
// with it (" yyyy/MM/dd hh:mm <code> 上傳失敗: <remark>") instead of "傳送完成....".
// Last comes the registry's daily work; its error goes to the error box (once while it
// persists). Never throws.
void runnerTick(state::AppState& state, const TaskRegistry& registry, ErrorBox& errors);

}  // namespace dt::scheduler
