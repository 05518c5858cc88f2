#pragma once

#include <QDateTime>

namespace dt::upload {

// The time `minutes` minutes before `time`, counted on the clock's face: seconds and
// milliseconds stay, and hours, days, months and years roll back as the calendar says
// (1 March 00:03:20 less 5 minutes is the last day of February, 23:58:20). A negative
// `minutes` moves forward.
QDateTime minutesBefore(const QDateTime& time, int minutes);

}  // namespace dt::upload
