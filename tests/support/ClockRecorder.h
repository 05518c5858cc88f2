#pragma once

#include "clock/SystemClockSetter.h"

#include <vector>

namespace dt::test {

// Records where the program would set the computer's clock; the machine's clock is never
// touched in tests. The bias is the one the zone gives (Taiwan's, -480 minutes, unless told).
class ClockRecorder : public clock::SystemClockSetter {
 public:
  explicit ClockRecorder(int biasMinutes = -480) : m_bias(biasMinutes) {}
  int baseBiasMinutes() const override { return m_bias; }
  void setSystemTime(const clock::SystemTime& utc) override { sets.push_back(utc); }

  std::vector<clock::SystemTime> sets;

 private:
  int m_bias;
};

}  // namespace dt::test
