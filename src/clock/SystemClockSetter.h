#pragma once

#include <QString>
#include <functional>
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
  // Gets the system's reason ("Operation not permitted") when it refuses to set the clock.
  using RefusalNotice = std::function<void(const QString& reason)>;

  virtual ~SystemClockSetter() = default;
  // The zone's base bias in minutes (UTC = local time + bias), daylight saving left out.
  virtual int baseBiasMinutes() const = 0;
  // Sets the clock to `utc`. A refusal by the system (no privilege) does not stop the
  // program: it goes on with the clock as it is, and the refusal notice hears of it.
  virtual void setSystemTime(const SystemTime& utc) = 0;

  // Who hears of a refusal: of the first one only, for the clock is set again and again
  // and the reason stays the same. Without a notice a refusal is silent.
  void setRefusalNotice(RefusalNotice notice) { m_refusalNotice = std::move(notice); }
  bool hasRefusalNotice() const { return static_cast<bool>(m_refusalNotice); }

 protected:
  // Tells the notice of a refusal, unless it has been told before.
  void refused(const QString& reason);

 private:
  RefusalNotice m_refusalNotice;
  bool m_refusalTold = false;
};

// The real clock of this computer: clock_settime(CLOCK_REALTIME) and the standard offset
// of the local zone on Linux; SetSystemTime and GetTimeZoneInformation on Windows.
std::unique_ptr<SystemClockSetter> makePlatformClockSetter();

}  // namespace dt::clock
