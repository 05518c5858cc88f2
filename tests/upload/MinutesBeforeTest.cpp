#include "upload/MinutesBefore.h"

#include <gtest/gtest.h>

namespace dt::upload {
namespace {

QDateTime at(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

TEST(MinutesBefore, GoesBackAcrossHourDayMonthAndYear) {
  struct Case {
    const char* name;
    QDateTime from;
    int minutes;
    QDateTime expected;
  };
  const Case cases[] = {
      {"same hour", at(2017, 2, 3, 14, 5, 9, 250), 5, at(2017, 2, 3, 14, 0, 9, 250)},
      {"previous hour", at(2017, 2, 3, 14, 2, 9), 5, at(2017, 2, 3, 13, 57, 9)},
      {"end of February, leap year", at(2016, 3, 1, 0, 3, 20), 5, at(2016, 2, 29, 23, 58, 20)},
      {"end of February", at(2017, 3, 1, 0, 3, 20), 5, at(2017, 2, 28, 23, 58, 20)},
      {"century not a leap year", at(2100, 3, 1, 0, 3, 20), 5, at(2100, 2, 28, 23, 58, 20)},
      {"end of a 30-day month", at(2017, 5, 1, 0, 0, 0, 999), 1, at(2017, 4, 30, 23, 59, 0, 999)},
      {"year boundary", at(2017, 1, 1, 0, 4, 59, 7), 5, at(2016, 12, 31, 23, 59, 59, 7)},
      {"a whole day", at(2017, 1, 1, 12, 0, 0), 24 * 60, at(2016, 12, 31, 12, 0, 0)},
      {"zero", at(2017, 2, 3, 14, 5, 9), 0, at(2017, 2, 3, 14, 5, 9)},
      {"negative goes forward", at(2016, 12, 31, 23, 58, 0), -5, at(2017, 1, 1, 0, 3, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(minutesBefore(c.from, c.minutes), c.expected);
  }
}

}  // namespace
}  // namespace dt::upload
