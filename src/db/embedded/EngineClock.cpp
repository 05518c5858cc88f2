#include "db/embedded/EngineClock.h"

#include "db/embedded/DateTimeText.h"

#include <ctime>

namespace dt::db::embedded {

namespace {

// The local time straight from the C library, as text: no QDateTime, whose local conversion
// costs several times as much, for a reading most statements that ask for it only store.
QByteArray localNowText() {
  timespec now{};
  std::timespec_get(&now, TIME_UTC);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now.tv_sec);
#else
  localtime_r(&now.tv_sec, &local);
#endif
  return DateTimeText::formatParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                   local.tm_hour, local.tm_min, local.tm_sec,
                                   static_cast<int>(now.tv_nsec / 1000000));
}

}  // namespace

const QByteArray& EngineClock::now() {
  if (m_now.isEmpty()) m_now = clock ? DateTimeText::formatUtf8(clock()) : localNowText();
  return m_now;
}

}  // namespace dt::db::embedded
