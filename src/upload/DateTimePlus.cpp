#include "upload/DateTimePlus.h"

namespace dt::upload {

QDateTime datetimeplus(const QDateTime& ptime, int dec) {
  if (!ptime.isValid()) return ptime;
  // Counted as if the clock knew no daylight saving, as the status row's readers expect:
  // the result is always exactly `dec` minutes back on the face of the clock.
  const QDateTime face =
      QDateTime(ptime.date(), ptime.time(), Qt::UTC).addSecs(-60LL * static_cast<qint64>(dec));
  QDateTime result = ptime;
  result.setDate(face.date());
  result.setTime(face.time());
  return result;
}

}  // namespace dt::upload
