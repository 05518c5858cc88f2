#include "scheduler/TaskRunner.h"

#include "common/TextRules.h"
#include "logs/TaskFailures.h"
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
// The error box's key for errors of the daily work.
const QString kDailySource = QStringLiteral("daily");

// The last task of a tick or run-now that logged failures, and what it logged.
struct FailedTask {
  QString code;
  QList<logs::LoggedFailure> failures;
};

// The activity text of a failed task: the time, the task and what its first failure said.
void showFailure(state::AppState& state, const FailedTask& failed) {
  const QString what = failed.code == QLatin1String("INVUPLOAD") ? QStringLiteral(" 上傳失敗: ")
                                                                 : QStringLiteral(" 執行失敗: ");
  QString text = QLatin1Char(' ') + state.now().toString(QStringLiteral("yyyy/MM/dd hh:mm")) +
                 QLatin1Char(' ') + failed.code + what + failed.failures.first().remark;
  if (failed.failures.size() > 1) {
    text += QStringLiteral(" (共 %1 筆錯誤)").arg(failed.failures.size());
  }
  state.status.activity(text);
}

// The mark of the store's logs before a task; none when the logs cannot be read (no local
// connection, tables missing), and then nothing is reported.
std::optional<logs::LogMark> markLogs(state::AppState& state) {
  if (!state.local.isOpen()) return std::nullopt;
  try {
    return logs::markLogs(state.local, state.settings.stno);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

QList<logs::LoggedFailure> failuresSince(state::AppState& state,
                                         const std::optional<logs::LogMark>& mark) {
  if (!mark) return {};
  try {
    return logs::failuresSince(state.local, state.settings.stno, *mark);
  } catch (const std::exception&) {
    return {};
  }
}

void reportFailures(state::AppState& state, const QString& taskCode,
                    const QList<logs::LoggedFailure>& failures) {
  QStringList lines;
  for (const logs::LoggedFailure& failure : failures) lines << failure.line();
  state.status.taskFailed(taskCode, lines);
}

// Works the queue off; the count is looked at anew before each pass so that codes
// queued meanwhile run in the same tick. A failing code ends the tick and goes to the back
// of the queue, so that the codes behind it run first at the next tick and a code that fails
// at every tick cannot hold up the others.
void workOffQueue(state::AppState& state, const TaskRegistry& registry, FailedTask& failed) {
  while (!state.taskQueue.isEmpty()) {
    try {
      const QString code = common::trim32(state.taskQueue.first());
      QList<logs::LoggedFailure> failures = executeTask(state, registry, code);
      if (!failures.isEmpty()) failed = {code, std::move(failures)};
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
// the head office's connection closes unless a run-now holds it. When a task logged a
// failure, the activity text shows it instead of "傳送完成....".
void finishTick(state::AppState& state, const FailedTask& failed) {
  state.runnerTimer.start();
  if (state.remote.isOpen() && !state.remoteInUse) {
    state.remote.close();
    state.status.connectionLabel(StatusOutput::Label::Remote, QStringLiteral("連線中斷"),
                                 StatusOutput::Colour::Red);
    if (failed.failures.isEmpty()) {
      state.status.activity(QLatin1Char(' ') +
                            state.now().toString(QStringLiteral("yyyy/MM/dd hh:mm")) +
                            QStringLiteral(" 傳送完成...."));
    }
  }
  if (!failed.failures.isEmpty()) showFailure(state, failed);
}

// The daily work after the queue: its error goes to the error box once while it persists,
// and it is tried again at the next tick.
void runDailyWork(state::AppState& state, const TaskRegistry& registry, ErrorBox& errors) {
  try {
    registry.runDailyWork(state);
    errors.resolved(kDailySource);
  } catch (const std::exception& e) {
    errors.reportOnce(kDailySource, ErrorBox::textOf(e));
  }
}

}  // namespace

QList<logs::LoggedFailure> executeTask(state::AppState& state, const TaskRegistry& registry,
                                       const QString& taskCode) {
  state.status.activity(taskCode + QStringLiteral(" 處理中..."));
  const TaskRegistry::Routine* found = registry.find(taskCode);
  if (!found) return {};
  // A copy, so that the routine may register routines while it runs.
  const TaskRegistry::Routine routine = *found;
  const std::optional<logs::LogMark> mark = markLogs(state);
  routine(state, taskCode);
  QList<logs::LoggedFailure> failures = failuresSince(state, mark);
  if (!failures.isEmpty()) reportFailures(state, taskCode, failures);
  return failures;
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
  FailedTask failed;
  state.remoteInUse = true;
  try {
    opened = state.remote.isOpen() || openRemote(state);
    if (opened) {
      state.currentTaskCode = common::trim32(item);
      failed = {state.currentTaskCode, executeTask(state, registry, state.currentTaskCode)};
      registry.runTransfer(state);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  state.remoteInUse = false;
  if (failed.failures.isEmpty()) {
    state.op.information(QStringLiteral("程式已執行完成 !"));
  } else {
    showFailure(state, failed);
    state.op.warning(QStringLiteral("程式已執行完成，但作業發生錯誤 !"));
  }
  if (failure) std::rethrow_exception(failure);
  return opened;
}

void runnerTick(state::AppState& state, const TaskRegistry& registry, ErrorBox& errors) {
  state.runnerTimer.stop();
  std::optional<QString> failure;
  FailedTask failed;
  try {
    // The head-office connection is tried as before, but an outage there must not hold up
    // the e-invoice tasks, which all work on the local database.
    if (!state.taskQueue.isEmpty() && !state.remote.isOpen()) openRemote(state);
    workOffQueue(state, registry, failed);
  } catch (const std::exception& e) {
    failure = ErrorBox::textOf(e);
  } catch (...) {
    failure = QStringLiteral("發生未知的錯誤");
  }
  finishTick(state, failed);
  if (failure) {
    errors.reportOnce(kRunnerSource, *failure);
  } else {
    errors.resolved(kRunnerSource);
  }
  runDailyWork(state, registry, errors);
}

}  // namespace dt::scheduler
