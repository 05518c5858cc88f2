// The legal deadline of a message by its buyer, and the hours left to it, across the edges
// of the day of issue, the 2nd and the 7th day and a weekend.
#include "status/Deadline.h"

#include <gtest/gtest.h>

namespace {

using dt::status::BuyerKind;

QDateTime at(int month, int day, int hour, int minute, int second = 0) {
  return QDateTime(QDate(2026, month, day), QTime(hour, minute, second));
}

TEST(Deadline, EndsOnTheSecondOrSeventhDayAfterIssueWhateverTheWeekday) {
  const struct {
    const char* name;
    QDateTime issued;
    BuyerKind buyer;
    QDateTime deadline;
  } cases[] = {
      // 2026-12-10 is a Thursday.
      {"consumer issued just before midnight", at(12, 10, 23, 59, 59), BuyerKind::Consumer,
       at(12, 12, 23, 59, 59)},
      {"consumer issued just after midnight", at(12, 11, 0, 0, 0), BuyerKind::Consumer,
       at(12, 13, 23, 59, 59)},
      {"consumer over a weekend is not extended", at(12, 11, 18, 0), BuyerKind::Consumer,
       at(12, 13, 23, 59, 59)},
      {"business on day 7", at(12, 10, 9, 30), BuyerKind::Business, at(12, 17, 23, 59, 59)},
      {"business across a month and year end", at(12, 28, 12, 0), BuyerKind::Business,
       QDateTime(QDate(2027, 1, 4), QTime(23, 59, 59))},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dt::status::legalDeadline(c.issued, c.buyer), c.deadline) << c.name;
  }
}

TEST(Deadline, HoursLeftTurnNegativeTheSecondAfterTheDeadline) {
  const QDateTime deadline = dt::status::legalDeadline(at(12, 10, 23, 59), BuyerKind::Consumer);
  const struct {
    QDateTime now;
    double hours;
  } cases[] = {
      {at(12, 10, 23, 59, 59), 48.0},            // the day of issue at its last second
      {at(12, 12, 0, 0, 0), 24.0 - 1.0 / 3600},  // the start of the 2nd day
      {at(12, 12, 23, 59, 59), 0.0},             // the deadline itself
      {QDateTime(QDate(2026, 12, 13), QTime(0, 0, 0)), -1.0 / 3600},  // one second late
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(dt::status::hoursLeft(c.now, deadline), c.hours, 1e-9)
        << c.now.toString(Qt::ISODate).toStdString();
  }
}

TEST(Deadline, OnlyARealBusinessNumberMakesABusinessBuyer) {
  EXPECT_EQ(dt::status::buyerKindOf(QString()), BuyerKind::Consumer);
  EXPECT_EQ(dt::status::buyerKindOf(QStringLiteral("  ")), BuyerKind::Consumer);
  EXPECT_EQ(dt::status::buyerKindOf(QStringLiteral("0000000000")), BuyerKind::Consumer);
  EXPECT_EQ(dt::status::buyerKindOf(QStringLiteral("12345678 ")), BuyerKind::Business);
}

}  // namespace
