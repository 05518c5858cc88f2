#include "clock/SystemClockSetter.h"
#include "startup/StandardStartup.h"
#include "state/AppState.h"
#include "support/Recorders.h"

#include <gtest/gtest.h>
#include <QDateTime>

// The clock hook of both entry points on a computer that refuses to set its clock: the
// program goes on, and the refusal is shown once, whatever the number of tries.
namespace dt::startup::test {
namespace {

// A clock the system never lets the program set; nothing here touches the machine's clock.
class RefusingClock : public clock::SystemClockSetter {
 public:
  int baseBiasMinutes() const override { return -480; }
  void setSystemTime(const clock::SystemTime&) override {
    ++tries;
    refused(QStringLiteral("Operation not permitted"));
  }
  int tries = 0;
};

class StandardStartupClock : public ::testing::Test {
 protected:
  StandardStartupClock() { state.settings.setClock = true; }

  void setClockThreeTimes(RefusingClock& clock) {
    const Startup::Hooks hooks = standardStartupHooks(state, &clock);
    ASSERT_TRUE(hooks.setComputerClock);
    for (int i = 0; i < 3; ++i) hooks.setComputerClock(QDateTime::currentDateTime());
  }

  dt::test::OperatorRecorder op;
  dt::test::StatusRecorder status;
  state::AppState state{op, status};
};

TEST_F(StandardStartupClock, ARefusalIsShownOnceInTheStatusBar) {
  RefusingClock clock;
  setClockThreeTimes(clock);
  EXPECT_EQ(clock.tries, 3);
  EXPECT_EQ(status.activities,
            QStringList{QStringLiteral("無法設定電腦時間 (Operation not permitted)")});
  EXPECT_TRUE(op.messages.empty());
}

// dtctl hands in a clock that already tells someone (its own output); that one keeps it.
TEST_F(StandardStartupClock, AClockThatAlreadyTellsSomeoneKeepsItsNotice) {
  RefusingClock clock;
  QStringList told;
  clock.setRefusalNotice([&told](const QString& reason) { told << reason; });
  setClockThreeTimes(clock);
  EXPECT_EQ(told, QStringList{QStringLiteral("Operation not permitted")});
  EXPECT_TRUE(status.activities.isEmpty());
}

}  // namespace
}  // namespace dt::startup::test
