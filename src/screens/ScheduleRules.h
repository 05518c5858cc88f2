#pragma once

#include <QString>

namespace dt::screens {

// The checks a schedule row passes before it is saved, on its start and end times as typed.
// Gives the message of the first check that fails, or an empty text when the row may be
// saved. The times stay as typed: only the checks read them trimmed.
QString checkScheduleTimes(const QString& btime, const QString& etime);

}  // namespace dt::screens
