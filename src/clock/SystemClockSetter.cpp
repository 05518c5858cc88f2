#include "clock/SystemClockSetter.h"

#include <QDateTime>
#include <QTimeZone>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <ctime>
#endif

namespace dt::clock {
namespace {

class PlatformClockSetter : public SystemClockSetter {
 public:
  int baseBiasMinutes() const override {
#ifdef _WIN32
    TIME_ZONE_INFORMATION info{};
    GetTimeZoneInformation(&info);
    return static_cast<int>(info.Bias);
#else
    const QDateTime now = QDateTime::currentDateTime();
    return -QTimeZone::systemTimeZone().standardTimeOffset(now) / 60;
#endif
  }

  void setSystemTime(const SystemTime& utc) override {
#ifdef _WIN32
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(utc.year);
    st.wMonth = static_cast<WORD>(utc.month);
    st.wDay = static_cast<WORD>(utc.day);
    st.wHour = static_cast<WORD>(utc.hour);
    st.wMinute = static_cast<WORD>(utc.minute);
    st.wSecond = static_cast<WORD>(utc.second);
    st.wDayOfWeek = 0;
    st.wMilliseconds = 0;
    if (!SetSystemTime(&st)) refused(QStringLiteral("Windows error %1").arg(GetLastError()));
#else
    const QDateTime when(QDate(utc.year, utc.month, utc.day),
                         QTime(utc.hour, utc.minute, utc.second), QTimeZone::utc());
    if (!when.isValid()) return;
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(when.toSecsSinceEpoch());
    ts.tv_nsec = 0;
    // Without the privilege to set the clock the call fails; the program carries on with
    // the clock as it is, as it always has, and says why once.
    if (clock_settime(CLOCK_REALTIME, &ts) != 0) {
      refused(QString::fromLocal8Bit(std::strerror(errno)));
    }
#endif
  }
};

}  // namespace

void SystemClockSetter::refused(const QString& reason) {
  if (m_refusalTold || !m_refusalNotice) return;
  m_refusalTold = true;
  m_refusalNotice(reason);
}

std::unique_ptr<SystemClockSetter> makePlatformClockSetter() {
  return std::make_unique<PlatformClockSetter>();
}

}  // namespace dt::clock
