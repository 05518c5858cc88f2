#pragma once

#include <QDate>
#include <QDateTime>

namespace dt::demo {

// When the demo store's sales happen, counted back from the last day of sales (today unless
// asked otherwise). The ordinary sales spread evenly over the opening hours of the last
// kSalesDays days, so that all of them are still within their deadline on the last day. Two
// sales come before them and are refused by the export on purpose (their invoice key fails):
// one so old that its consumer deadline has passed on the last day, and one, later
// cancelled, whose deadline ends with the last day, less than 24 hours away at any hour of
// it. Kept in this header alone, so that its tests need nothing else of the demo.
class DemoCalendar {
 public:
  static constexpr int kSalesDays = 3;        // the last day and the two before it
  static constexpr int kPastDeadlineAge = 3;  // days before the last day
  static constexpr int kNearDeadlineAge = 2;

  explicit DemoCalendar(QDate lastDay) : m_lastDay(lastDay) {}

  QDate firstDay() const { return m_lastDay.addDays(1 - kSalesDays); }
  QDate lastDay() const { return m_lastDay; }

  // The seconds that each of `count` ordinary sales has to itself; a sale falls at a random
  // second within its share.
  static int shareSeconds(int count) { return kSalesDays * kOpenSeconds / count; }

  // The moment of ordinary sale `ordinal` (0 to count - 1), `offset` seconds (less than its
  // share) into its share. Later ordinals are later moments.
  QDateTime ordinarySale(int ordinal, int count, int offset) const {
    const int open = ordinal * shareSeconds(count) + offset;  // opening hours gone by
    return at(firstDay().addDays(open / kOpenSeconds), kOpenSecond + open % kOpenSeconds);
  }

  // In the evening, when a till's wrong clock or a damaged record goes unnoticed.
  QDateTime pastDeadlineSale() const {
    return at(m_lastDay.addDays(-kPastDeadlineAge), 21 * 3600 + 600);
  }

  // Before its day's ordinary sales, so that its invoice number comes first on its day.
  QDateTime nearDeadlineSale() const {
    return at(m_lastDay.addDays(-kNearDeadlineAge), 6 * 3600 + 3000);
  }

  // The latest moment of the day of `moment` that a later document (a cancellation, an
  // allowance) may carry: 23:50 of that day.
  static QDateTime lastMomentOf(const QDateTime& moment) { return at(moment.date(), kLastSecond); }

 private:
  static constexpr int kOpenSecond = 7 * 3600;           // 07:00:00, a day's first sale
  static constexpr int kCloseSecond = 22 * 3600 + 2700;  // 22:45:00, a day's last sale
  static constexpr int kLastSecond = 23 * 3600 + 3000;   // 23:50:00, nothing later
  static constexpr int kOpenSeconds = kCloseSecond - kOpenSecond;

  static QDateTime at(QDate day, int secondOfDay) {
    return QDateTime(day, QTime(0, 0).addSecs(secondOfDay));
  }

  QDate m_lastDay;
};

}  // namespace dt::demo
