#include "scheduler/TaskRunner.h"

#include "common/TextRules.h"
#include "scheduler/ErrorBox.h"
#include "scheduler/TaskRegistry.h"
#include "state/AppState.h"

#include <exception>
#include <optional>

namespace dt::scheduler {

namespace {

using state::StatusOutput;

// The error box's key for errors of queued routines.
const QString kRunnerSource = QStringLiteral("runner");

// Works the queue off; the count is looked at anew before each pass so that codes
// queued meanwhile run in the same tick. A failing code ends the tick and goes to the back
// of the queue, so that the codes behind it run first at the next tick and a code that fails
// at every tick cannot hold up the others.
void workOffQueue(state::AppState& state, const TaskRegistry& registry) {
  while (!state.taskQueue.isEmpty()) {
    try {
      executeTask(state, registry, common::trim32(state.taskQueue.first()));
    } catch (...) {
      state.taskQueue.append(state.taskQueue.takeFirst());
      state.status.taskQueueChanged(state.taskQueue);
      throw;
    }
    state.taskQueue.removeFirst();
    state.status.taskQueueChanged(state.taskQueue);
    state.processPendingEvents();
  }
}

// The end of every runner tick, whatever happened before it: the timer starts again and
// the head office's connection closes unless a run-now holds it.
void finishTick(state::AppState& state) {
  state.runnerTimer.start();
  if (state.remote.isOpen() && !state.remoteInUse) {
    state.remote.close();
    state.status.connectionLabel(StatusOutput::Label::Remote, QStringLiteral("連線中斷"),
                                 StatusOutput::Colour::Red);
    state.status.activity(QLatin1Char(' ') +
                          state.now().toString(QStringLiteral("yyyy/MM/dd hh:mm")) +
                          QStringLiteral(" 傳送完成...."));
  }
}

}  // namespace

void executeTask(state::AppState& state, const TaskRegistry& registry, const QString& taskCode) {
  state.status.activity(taskCode + QStringLiteral(" 處理中..."));
  const TaskRegistry::Routine* found = registry.find(taskCode);
  if (!found) return;
  // A copy, so that the routine may register routines while it runs.
  const TaskRegistry::Routine routine = *found;
  routine(state, taskCode);
}

bool openRemote(state::AppState& state) {
  state.remote.close();
  state.remote.setSettings(state.remoteSettings());
  try {
    state.remote.open();
  } catch (const std::exception&) {
    state.status.connectionLabel(StatusOutput::Label::Remote, QStringLiteral("連線失敗"),
                                 StatusOutput::Colour::Red);
    return false;
  }
  state.status.connectionLabel(StatusOutput::Label::Remote, QStringLiteral("連線正常"),
                               StatusOutput::Colour::Green);
  return true;
}

bool runNow(state::AppState& state, const TaskRegistry& registry, const QString& item) {
  std::exception_ptr failure;
  bool opened = false;
  state.remoteInUse = true;
  try {
    opened = state.remote.isOpen() || openRemote(state);
    if (opened) {
      state.currentTaskCode = common::trim32(item);
      executeTask(state, registry, state.currentTaskCode);
      registry.runTransfer(state);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  state.remoteInUse = false;
  state.op.information(QStringLiteral("程式已執行完成 !"));
  if (failure) std::rethrow_exception(failure);
  return opened;
}

void runnerTick(state::AppState& state, const TaskRegistry& registry, ErrorBox& errors) {
  state.runnerTimer.stop();
  std::optional<QString> failure;
  try {
    // The head-office connection is tried as before, but an outage there must not hold up
    // the e-invoice tasks, which all work on the local database.
    if (!state.taskQueue.isEmpty() && !state.remote.isOpen()) openRemote(state);
    workOffQueue(state, registry);
  } catch (const std::exception& e) {
    failure = ErrorBox::textOf(e);
  } catch (...) {
    failure = QStringLiteral("發生未知的錯誤");
  }
  finishTick(state);
  if (failure) {
    errors.reportOnce(kRunnerSource, *failure);
  } else {
    errors.resolved(kRunnerSource);
  }
}

}  // namespace dt::scheduler
