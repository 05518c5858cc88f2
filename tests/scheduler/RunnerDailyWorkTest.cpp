// The runner's daily work: after the queue, at every tick, its error shown once.
#include "common/TextError.h"
#include "scheduler/TaskRunner.h"
#include "support/SchedulerFixture.h"

namespace dt::scheduler::test {
namespace {

class RunnerDailyWork : public dt::test::SchedulerFixture {
 protected:
  RunnerDailyWork() {
    registry.setDailyWork([this](state::AppState&) {
      ran << QStringLiteral("daily");
      if (!dailyFailure.isEmpty()) throw common::TextError(dailyFailure);
    });
  }
  void tick() { runnerTick(state, registry, errors); }

  QString dailyFailure;
};

TEST_F(RunnerDailyWork, RunsAfterTheQueueAtEveryTickAlsoWhenATaskFailed) {
  state.taskQueue = QStringList{QStringLiteral("INVC0401")};
  tick();
  EXPECT_EQ(ran, (QStringList{QStringLiteral("INVC0401"), QStringLiteral("daily")}));
  tick();  // an idle tick
  failWith.insert(QStringLiteral("INVC0501"), QStringLiteral("找不到目錄"));
  state.taskQueue = QStringList{QStringLiteral("INVC0501")};
  tick();
  EXPECT_EQ(ran, (QStringList{QStringLiteral("INVC0401"), QStringLiteral("daily"),
                              QStringLiteral("daily"), QStringLiteral("INVC0501"),
                              QStringLiteral("daily")}));
}

TEST_F(RunnerDailyWork, ItsErrorIsShownOnceWhileItPersistsAndEndsNothing) {
  dailyFailure = QStringLiteral("對帳報表無法寫入: /x/REPORT/20170202.csv");
  tick();
  tick();
  EXPECT_EQ(op.errors(), QStringList{dailyFailure});
  EXPECT_TRUE(state.runnerTimer.isActive());
  dailyFailure.clear();
  tick();
  dailyFailure = QStringLiteral("對帳報表無法寫入: /x/REPORT/20170202.csv");
  tick();
  EXPECT_EQ(op.errors().size(), 2);  // back after a clean run
}

}  // namespace
}  // namespace dt::scheduler::test
