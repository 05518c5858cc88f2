#include "db/embedded/EngineClock.h"

#include "db/embedded/DateTimeText.h"

namespace dt::db::embedded {

void EngineClock::snapshot() {
  now = DateTimeText::formatUtf8(clock ? clock() : QDateTime::currentDateTime());
}

}  // namespace dt::db::embedded
