#include "db/embedded/EngineClock.h"

#include "db/embedded/DateTimeText.h"

namespace dt::db::embedded {

const QByteArray& EngineClock::now() {
  if (m_now.isEmpty())
    m_now = DateTimeText::formatUtf8(clock ? clock() : QDateTime::currentDateTime());
  return m_now;
}

}  // namespace dt::db::embedded
