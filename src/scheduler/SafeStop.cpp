#include "scheduler/SafeStop.h"

#include "state/AppState.h"

#include <QCoreApplication>
#include <QTimer>

namespace dt::scheduler {

SafeStop::SafeStop(state::AppState& state, std::function<void()> quit)
    : m_state(state), m_quit(std::move(quit)), m_previousPump(state.eventPump) {
  m_state.eventPump = [this] { pump(); };
}

SafeStop::~SafeStop() { m_state.eventPump = m_previousPump; }

void SafeStop::request() {
  if (m_requested) return;
  m_requested = true;
  // No new schedule tick and no start-up step; a runner tick at work goes on to its end.
  m_state.scheduleTimer.stop();
  m_state.startUpStepTimer.stop();
  checkLater();
}

void SafeStop::pump() {
  ++m_nesting;
  if (m_previousPump) {
    m_previousPump();
  } else {
    QCoreApplication::processEvents();
  }
  --m_nesting;
  // A check delivered inside this pump found work on the stack; look again once the
  // handler that pumped has returned to the event loop.
  if (m_requested && !m_stopped && m_nesting == 0) checkLater();
}

// The check always runs as a posted event, never inside the caller: even a request made
// from inside a handler that does not let events run waits for that handler to return.
void SafeStop::checkLater() {
  if (m_checkPosted) return;
  m_checkPosted = true;
  QTimer::singleShot(0, &m_context, [this] { check(); });
}

void SafeStop::check() {
  m_checkPosted = false;
  if (m_stopped || m_nesting > 0) return;
  m_stopped = true;
  m_quit();
}

}  // namespace dt::scheduler
