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

bool ChkADOConn2(state::AppState& state) {
  if (state.local.isOpen()) return true;
  state.op.error(QStringLiteral("本機伺服器未連線 !"));
  return false;
}

Scheduler::Scheduler(state::AppState& state, TaskRegistry& registry, ErrorBox& errors)
    : m_state(state), m_registry(registry), m_errors(errors) {
  m_runnerTimer =
      QObject::connect(&m_state.runnerTimer, &QTimer::timeout, [this] { TimerExecTaskTimer(); });
  m_scheduleTimer =
      QObject::connect(&m_state.scheduleTimer, &QTimer::timeout, [this] { OUTTimerTimer(); });
}

Scheduler::~Scheduler() {
  QObject::disconnect(m_runnerTimer);
  QObject::disconnect(m_scheduleTimer);
}

void Scheduler::TimerExecTaskTimer() {
  m_errors.guarded([this] { scheduler::TimerExecTaskTimer(m_state, m_registry, m_errors); });
}

void Scheduler::OUTTimerTimer() {
  m_errors.guarded([this] { scheduler::OUTTimerTimer(m_state); });
}

void Scheduler::BitBtn1Click() {
  m_errors.guarded([this] {
    if (!ChkADOConn2(m_state)) return;
    if (m_button.caption == kPaused) {
      start();
    } else {
      pause();
    }
  });
}

void Scheduler::BtnDTClick(const std::optional<QString>& chosenItem) {
  m_errors.guarded([&] {
    if (!ChkADOConn2(m_state)) return;
    if (!chosenItem) {
      m_state.op.warning(QStringLiteral("請先選擇資料類別 !"));
      return;
    }
    runNow(m_state, m_registry, *chosenItem);
  });
}

void Scheduler::start() {
  // A backup-mode instance does not run its schedule: the start always ends in the failure
  // branch there, as it always has, and only run-now works off tasks.
  if (startSteps() && !m_state.settings.blBAK) {
    setButton(kRunning, StatusOutput::ButtonKind::OK);
    return;
  }
  m_state.op.warning(QStringLiteral(" 連線失敗，請重新開啟程式 !! "));
  disableOutTimer();
  setButton(kPaused, StatusOutput::ButtonKind::Cancel);
}

bool Scheduler::startSteps() {
  try {
    m_state.schedulerStartTime = clock::hcGetDBTime(m_state.local);
    m_state.schedulerStartText = m_state.schedulerStartTime.toString(QStringLiteral("hh:mm"));
    m_state.status.scheduleTimes(m_state.schedulerStartText, m_state.lastTickText);
    m_state.catchUpOver = false;
    enableOutTimer();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void Scheduler::pause() {
  disableOutTimer();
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
void Scheduler::enableOutTimer() {
  if (m_state.scheduleTimer.interval() > 0) m_state.scheduleTimer.start();
}

void Scheduler::disableOutTimer() { m_state.scheduleTimer.stop(); }

}  // namespace dt::scheduler
