#include "cli/ServeStoreState.h"

#include "cli/ServeLog.h"
#include "status/StateCauses.h"

namespace dt::cli {

namespace {

ServeLog::Priority priorityOf(status::StoreState state) {
  switch (state) {
    case status::StoreState::Warning:
      return ServeLog::Priority::Warning;
    case status::StoreState::Late:
      return ServeLog::Priority::Error;
    case status::StoreState::Ok:
      break;
  }
  return ServeLog::Priority::Info;
}

}  // namespace

void ServeStoreState::storeStatusRead(const scheduler::StoreStatusReading& reading) {
  if (!reading.status || !reading.stateChanged()) return;
  m_log.line(QStringLiteral("store state: ") + status::stateSummary(*reading.status),
             priorityOf(reading.status->state));
}

}  // namespace dt::cli
