/*
 * Constructs the schedule error from its message text.
 */
#include "scheduler/ScheduleError.h"

namespace dt::scheduler {

ScheduleError::ScheduleError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message) {}

}  // namespace dt::scheduler
