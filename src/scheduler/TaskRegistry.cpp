/*
 * Keeps task routines in a hash keyed by exact code, plus one optional transfer and one optional
 * daily-work callable. The run methods call these only when they are set and let their errors
 * reach the caller.
 */
#include "scheduler/TaskRegistry.h"

namespace dt::scheduler {

void TaskRegistry::add(const QString& code, Routine routine) {
  // QHash::insert replaces any routine already stored under the same code.
  m_routines.insert(code, std::move(routine));
}

const TaskRegistry::Routine* TaskRegistry::find(const QString& code) const {
  auto it = m_routines.constFind(code);
  // The pointer points into the hash, and a later add may rehash and invalidate it. Callers
  // therefore copy the routine before running it.
  return it == m_routines.constEnd() ? nullptr : &it.value();
}

void TaskRegistry::setTransfer(Transfer transfer) { m_transfer = std::move(transfer); }

void TaskRegistry::runTransfer(state::AppState& state) const {
  if (m_transfer) m_transfer(state);
}

void TaskRegistry::setDailyWork(DailyWork work) { m_dailyWork = std::move(work); }

void TaskRegistry::runDailyWork(state::AppState& state) const {
  if (m_dailyWork) m_dailyWork(state);
}

}  // namespace dt::scheduler
