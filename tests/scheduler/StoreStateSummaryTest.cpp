// The store's state as `dtctl serve` words it: a summary when it is first read and one per
// change (a failed reading is none), with its causes and the time left.
#include "state/AppState.h"
#include "status/StateCauses.h"
#include "support/Recorders.h"
#include "support/StoreStatusFakes.h"

#include <gtest/gtest.h>

namespace dt::scheduler {
namespace {

// Keeps the summary of each reading that changed the state, as serve prints it.
class ChangeLines : public StoreStatusListener {
 public:
  void storeStatusRead(const StoreStatusReading& reading) override {
    if (reading.stateChanged()) lines << status::stateSummary(*reading.status);
  }
  QStringList lines;
};

const QDateTime kFriday(QDate(2017, 2, 3), QTime(10, 0));
const QDateTime kSundayEnd(QDate(2017, 2, 5), QTime(23, 59, 59));

TEST(StoreStateSummary, OneForTheFirstStateAndForEachChangeOnly) {
  ChangeLines lines;
  test::OperatorRecorder op;
  test::StatusRecorder status;
  state::AppState state(op, status);
  QDateTime now = kFriday;
  state.localClock = [&now] { return now; };
  test::PlantedStatusReader planted;
  StoreStatusWatch watch(state, lines, planted.reader());

  const struct {
    QDateTime at;
    std::optional<QDateTime> deadline;  // none: nothing waits
    int failedUploads;
    bool readable;
  } readings[] = {
      {kFriday, kSundayEnd, 0, true},                              // OK, first read
      {kFriday.addSecs(60), kSundayEnd, 0, true},                  // still OK
      {kSundayEnd.addSecs(-5 * 3600 - 719), kSundayEnd, 0, true},  // WARNING, 5.2 h left
      {kSundayEnd.addSecs(-3 * 3600), kSundayEnd, 0, false},       // unreadable: no line
      {kSundayEnd.addSecs(-2 * 3600), kSundayEnd, 0, true},        // WARNING again: no line
      {kSundayEnd.addSecs(3 * 3600 + 1), kSundayEnd, 3, true},     // LATE, and failing uploads
      {kSundayEnd.addSecs(4 * 3600), std::nullopt, 0, true},       // all sent: OK
  };
  for (const auto& r : readings) {
    now = r.at;
    planted.plant(r.readable
                      ? std::optional(test::fakeStoreStatus(now, r.deadline, r.failedUploads))
                      : std::nullopt);
    watch.afterTick();
  }
  EXPECT_EQ(lines.lines,
            (QStringList{
                QStringLiteral("OK"),
                QStringLiteral("WARNING (F0401 AB00000012 deadline 2017-02-05 23:59:59, 5.2 h "
                               "left)"),
                QStringLiteral("LATE (F0401 AB00000012 deadline 2017-02-05 23:59:59, 3.0 h "
                               "overdue; the upload failed on its last 3 runs)"),
                QStringLiteral("OK"),
            }));
}

}  // namespace
}  // namespace dt::scheduler
