/*
 * Reads the store's status after runner timer ticks, at most once every kSecondsBetweenReadings,
 * and hands every reading to the listener, including failed ones. afterTick checks due(), stamps
 * the time, reads through the reader and keeps the last state that could be read, so the next
 * reading can compare against it.
 */
#include "scheduler/StoreStatusWatch.h"

#include "db/DbError.h"
#include "state/AppState.h"
#include "status/StoreStatusReader.h"

#include <exception>

namespace dt::scheduler {

StoreStatusWatch::StoreStatusWatch(state::AppState& state, StoreStatusListener& listener,
                                   Reader reader)
    : m_state(state), m_listener(listener), m_reader(std::move(reader)) {
  // An empty reader falls back to status::readStoreStatus.
  if (!m_reader) m_reader = [](state::AppState& app) { return status::readStoreStatus(app); };
  m_afterRunnerTick =
      QObject::connect(&m_state.runnerTimer, &QTimer::timeout, [this] { afterTick(); });
}

// Disconnecting keeps the timer from calling afterTick on a destroyed watch.
StoreStatusWatch::~StoreStatusWatch() { QObject::disconnect(m_afterRunnerTick); }

bool StoreStatusWatch::due(const QDateTime& now) const {
  // An invalid stamp means no reading yet. A clock that went back reads at once. Example: read at
  // 10:00:00, then 10:00:55 gives 55 s and is skipped, while 10:01:00 gives 60 s and reads.
  if (!m_readAt.isValid() || now < m_readAt) return true;
  return m_readAt.secsTo(now) >= kSecondsBetweenReadings;
}

void StoreStatusWatch::afterTick() {
  const QDateTime now = m_state.now();
  if (!due(now)) return;
  // Stamped before the read, so a failed reading also waits a minute.
  m_readAt = now;
  m_last = read();
  // Only readings with a status move the remembered state.
  if (m_last->status) m_lastState = m_last->status->state;
  m_listener.storeStatusRead(*m_last);
}

StoreStatusReading StoreStatusWatch::read() {
  StoreStatusReading reading;
  reading.previous = m_lastState;
  try {
    reading.status = m_reader(m_state);
  } catch (const db::DbError& e) {
    reading.error = e.message();
  } catch (const std::exception& e) {
    reading.error = QString::fromUtf8(e.what());
  } catch (...) {
    reading.error = QStringLiteral("發生未知的錯誤");
  }
  return reading;
}

}  // namespace dt::scheduler
