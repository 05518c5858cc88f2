// The demo's dates against the legal deadlines, at the first and the last second of the last
// day of sales: the planted sales stay late and near, the ordinary ones in time, whenever in
// that day the demo is made and looked at.
#include "demo/DemoCalendar.h"
#include "status/Deadline.h"

#include <gtest/gtest.h>
#include <QMap>

namespace dt::demo {
namespace {

using status::BuyerKind;

double hoursLeftAt(const QDateTime& now, const QDateTime& issued) {
  return status::hoursLeft(now, status::legalDeadline(issued, BuyerKind::Consumer));
}

TEST(DemoCalendar, PlantedSalesAreLateAndNearAtAnyHourOfTheLastDay) {
  const DemoCalendar calendar(QDate(2024, 3, 1));  // after a leap day: months do not matter
  const int count = 298;
  const int share = DemoCalendar::shareSeconds(count);
  for (const QTime& time : {QTime(0, 0, 0), QTime(12, 0), QTime(23, 59, 59)}) {
    const QDateTime now(calendar.lastDay(), time);
    SCOPED_TRACE(now.toString(Qt::ISODate).toStdString());
    EXPECT_LT(hoursLeftAt(now, calendar.pastDeadlineSale()), 0.0);
    const double near = hoursLeftAt(now, calendar.nearDeadlineSale());
    EXPECT_GE(near, 0.0);
    EXPECT_LT(near, 24.0);
    // The cancellation of the near sale may come as late as its day allows.
    EXPECT_LT(hoursLeftAt(now, DemoCalendar::lastMomentOf(calendar.nearDeadlineSale())), 24.0);
    // The earliest ordinary sale is not late, the latest not in the future of the last day.
    EXPECT_GE(hoursLeftAt(now, calendar.ordinarySale(0, count, 0)), 0.0);
    EXPECT_EQ(calendar.ordinarySale(count - 1, count, share - 1).date(), calendar.lastDay());
  }
}

TEST(DemoCalendar, OrdinarySalesFillTheDaysInOrderWithinOpeningHours) {
  const DemoCalendar calendar(QDate(2024, 3, 15));
  const int count = 298;
  const int share = DemoCalendar::shareSeconds(count);
  QDateTime previous = calendar.nearDeadlineSale();
  EXPECT_LT(calendar.pastDeadlineSale(), previous);
  QMap<QDate, int> perDay;
  for (int i = 0; i < count; ++i) {
    for (const int offset : {0, share - 1}) {
      const QDateTime sale = calendar.ordinarySale(i, count, offset);
      EXPECT_LT(previous, sale) << i;
      EXPECT_GE(sale.time(), QTime(7, 0)) << i;
      EXPECT_LE(sale.time(), QTime(22, 45)) << i;
      previous = sale;
    }
    ++perDay[calendar.ordinarySale(i, count, 0).date()];
  }
  EXPECT_EQ(perDay.keys(), (QList<QDate>{calendar.firstDay(), calendar.firstDay().addDays(1),
                                         calendar.lastDay()}));
  for (const int n : perDay) EXPECT_NEAR(n, count / 3, 2);
}

}  // namespace
}  // namespace dt::demo
