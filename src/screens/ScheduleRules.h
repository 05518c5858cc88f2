#pragma once

#include <QString>

namespace dt::screens {

// The checks a schedule row passes before it is saved, on its start and end times as typed.
// Gives the message of the first check that fails, or an empty text when the row may be
// saved. The times stay as typed: the checks for a value and a whole number read them
// trimmed, the last ones as the schedule tick reads them (an hour 00-23 in characters 1-2 and
// a minute 00-59 in 3-4), so that no row is saved that the tick would skip.
QString checkScheduleTimes(const QString& btime, const QString& etime);

}  // namespace dt::screens
