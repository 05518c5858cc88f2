#pragma once

#include "common/TextError.h"

namespace dt::scheduler {

// A schedule value that cannot be turned into what the rule needs: a window time that is
// no HHMM time, a period or repetition that is no whole number or is zero. The schedule tick
// skips a row that raises it; raised by the tick itself (the timer field) it ends the tick
// and reaches the general error box.
class ScheduleError : public common::TextError {
 public:
  using TextError::TextError;
};

}  // namespace dt::scheduler
