#include "upload/MinutesBefore.h"

namespace dt::upload {

QDateTime minutesBefore(const QDateTime& time, int minutes) {
  if (!time.isValid()) return time;
  // Counted as if the clock knew no daylight saving, as the status row's readers expect:
  // the result is always exactly `minutes` minutes back on the face of the clock.
  const QDateTime face =
      QDateTime(time.date(), time.time(), Qt::UTC).addSecs(-60LL * static_cast<qint64>(minutes));
  QDateTime result = time;
  result.setDate(face.date());
  result.setTime(face.time());
  return result;
}

}  // namespace dt::upload
