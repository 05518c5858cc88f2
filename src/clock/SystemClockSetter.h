#pragma once

#include <memory>

namespace dt::clock {

// The system-time record the clock is set from: a UTC calendar time, whole seconds.
struct SystemTime {
  int year = 0;
  int month = 0;   // 1..12
  int day = 0;     // 1..31
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
  int second = 0;  // 0..59
  int dayOfWeek = 0;
  int milliseconds = 0;

  bool operator==(const SystemTime&) const = default;
};

// What setting the computer's clock needs of the platform. Tests supply their own, so
// that no test ever touches the machine's clock.
class SystemClockSetter {
 public:
  virtual ~SystemClockSetter() = default;
  // The zone's base bias in minutes (UTC = local time + bias), daylight saving left out.
  virtual int baseBiasMinutes() const = 0;
  // Sets the clock to `utc`. A refusal by the system (no privilege) is silent.
  virtual void setSystemTime(const SystemTime& utc) = 0;
};

// The real clock of this computer: clock_settime(CLOCK_REALTIME) and the standard offset
// of the local zone on Linux; SetSystemTime and GetTimeZoneInformation on Windows.
std::unique_ptr<SystemClockSetter> makePlatformClockSetter();

}  // namespace dt::clock
