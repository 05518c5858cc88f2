#include "scheduler/Scheduler.h"

#include "clock/ServerClock.h"
#include "scheduler/ErrorBox.h"
#include "scheduler/ScheduleTick.h"
#include "scheduler/TaskRegistry.h"
#include "scheduler/TaskRunner.h"
#include "state/AppState.h"

namespace dt::scheduler {

using state::StatusOutput;

namespace {
const QString kPaused = QStringLiteral("暫   停");
const QString kRunning = QStringLiteral("啟動中");
}  // namespace

bool requireLocalConnection(state::AppState& state) {
  if (state.local.isOpen()) return true;
  state.op.error(QStringLiteral("本機伺服器未連線 !"));
  return false;
}

Scheduler::Scheduler(state::AppState& state, TaskRegistry& registry, ErrorBox& errors,
                     StoreLease::Platform leasePlatform)
    : m_state(state), m_registry(registry), m_errors(errors), m_lease(std::move(leasePlatform)) {
  m_runnerTimer =
      QObject::connect(&m_state.runnerTimer, &QTimer::timeout, [this] { runnerTick(); });
  m_scheduleTimer =
      QObject::connect(&m_state.scheduleTimer, &QTimer::timeout, [this] { scheduleTick(); });
}

Scheduler::~Scheduler() {
  QObject::disconnect(m_runnerTimer);
  QObject::disconnect(m_scheduleTimer);
  m_lease.release(m_state);
}

void Scheduler::runnerTick() {
  m_errors.guarded([this] {
    // An idle process that holds no lease has nothing to take it for.
    const bool wantsLease = m_lease.held() || !m_state.taskQueue.isEmpty();
    if (wantsLease && !leaseAllowsWork()) return;
    scheduler::runnerTick(m_state, m_registry, m_errors);
  });
}

void Scheduler::scheduleTick() {
  m_errors.guarded([this] { scheduler::scheduleTick(m_state, m_errors); });
}

void Scheduler::pauseOrResume() {
  m_errors.guarded([this] {
    if (!requireLocalConnection(m_state)) return;
    if (m_button.caption == kPaused) {
      start();
    } else {
      pause();
    }
  });
}

void Scheduler::runNow(const std::optional<QString>& chosenItem) {
  m_errors.guarded([&] {
    if (!requireLocalConnection(m_state)) return;
    if (!chosenItem) {
      m_state.op.warning(QStringLiteral("請先選擇資料類別 !"));
      return;
    }
    m_refusalShown = false;
    if (!leaseAllowsWork()) return;
    scheduler::runNow(m_state, m_registry, *chosenItem);
  });
}

void Scheduler::start() {
  // A backup-mode instance does not run its schedule: the start always ends in the failure
  // branch there, as it always has, and only run-now works off tasks.
  if (!m_state.settings.blBAK) {
    m_refusalShown = false;
    if (!leaseAllowsWork()) return;
  }
  if (startSteps() && !m_state.settings.blBAK) {
    setButton(kRunning, StatusOutput::ButtonKind::OK);
    return;
  }
  m_state.op.warning(QStringLiteral(" 連線失敗，請重新開啟程式 !! "));
  stopScheduleTimer();
  setButton(kPaused, StatusOutput::ButtonKind::Cancel);
}

bool Scheduler::startSteps() {
  try {
    m_state.schedulerStartTime = clock::readServerTime(m_state.local);
    m_state.schedulerStartText = m_state.schedulerStartTime.toString(QStringLiteral("hh:mm"));
    m_state.status.scheduleTimes(m_state.schedulerStartText, m_state.lastTickText);
    m_state.catchUpEnded = false;
    startScheduleTimer();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool Scheduler::leaseAllowsWork() {
  if (m_lease.acquire(m_state) != StoreLease::Outcome::HeldElsewhere) {
    m_refusalShown = false;
    return true;
  }
  if (m_running) pause();
  // Set before the warning: its box lets the runner's timer tick meanwhile.
  if (!m_refusalShown) {
    m_refusalShown = true;
    m_state.op.warning(leaseHeldWarning(m_lease.holder()));
  }
  if (m_leaseRefused) m_leaseRefused(m_lease.holder());
  return false;
}

void Scheduler::pause() {
  stopScheduleTimer();
  setButton(kPaused, StatusOutput::ButtonKind::Cancel);
}

void Scheduler::setButton(const QString& caption, StatusOutput::ButtonKind kind) {
  m_button.caption = caption;
  m_button.kind = kind;
  m_running = caption == kRunning;
  m_state.status.schedulerButton(caption, kind);
}

// A period of 0 minutes means the schedule timer never ticks (a window timer with no
// interval stays silent; a QTimer would fire at once and for ever).
void Scheduler::startScheduleTimer() {
  if (m_state.scheduleTimer.interval() > 0) m_state.scheduleTimer.start();
}

void Scheduler::stopScheduleTimer() { m_state.scheduleTimer.stop(); }

}  // namespace dt::scheduler
