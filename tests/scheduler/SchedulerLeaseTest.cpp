#include "fixtures/PosFixture.h"
#include "scheduler/ErrorBox.h"
#include "scheduler/Scheduler.h"
#include "scheduler/TaskRegistry.h"
#include "schema/ProgramTables.h"
#include "state/AppState.h"
#include "support/Recorders.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include <memory>

namespace dt::scheduler {
namespace {

// Two programs on one store's database (the tray window and the service, say), each with
// its own state, connection and scheduler, on one computer whose processes all run.
class SchedulerLease : public ::testing::Test {
 protected:
  struct Program {
    dt::test::OperatorRecorder op;
    dt::test::StatusRecorder status;
    state::AppState state{op, status};
    ErrorBox errors{op};
    TaskRegistry registry;
    std::unique_ptr<Scheduler> scheduler;
    QStringList ran;
    QList<qint64> refusedBy;  // holders handed to the refusal handler
  };

  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    db::Connection db(settings());
    db.open();
    schema::createOrUpgradeTables(db);
  }

  db::ConnectionSettings settings() {
    return fixtures::embeddedSettings(m_dir.filePath(QStringLiteral("pos.db")),
                                      [] { return QDateTime(QDate(2017, 2, 3), QTime(10, 0)); });
  }

  std::unique_ptr<Program> program(qint64 pid) {
    auto p = std::make_unique<Program>();
    p->state.settings.stno = QStringLiteral("001");
    p->state.settings.macid = QStringLiteral("01");
    p->state.eventPump = [] {};
    p->state.local.setSettings(settings());
    p->state.local.open();
    Program* raw = p.get();
    p->registry.add(QStringLiteral("INVC0401"),
                    [raw](state::AppState&, const QString& code) { raw->ran << code; });
    p->scheduler = std::make_unique<Scheduler>(
        p->state, p->registry, p->errors,
        StoreLease::Platform{{QStringLiteral("till-1"), pid, QStringLiteral("m%1").arg(pid)},
                             [](qint64, const QString&) { return true; }});
    p->scheduler->setLeaseRefusedHandler(
        [raw](const LeaseHolder& holder) { raw->refusedBy << holder.pid; });
    return p;
  }

  void execute(const QString& sql) {
    db::Connection db(settings());
    db.open();
    db.execute(sql);
  }

  QTemporaryDir m_dir;
};

const QString kHeldBy101 = QStringLiteral("此門市已由 till-1 的程序 101 執行排程 !");

TEST_F(SchedulerLease, TheSecondSchedulerStaysPausedAndRunsNothingUntilTheFirstHasGone) {
  auto first = program(101);
  auto second = program(202);
  first->scheduler->pauseOrResume();
  EXPECT_TRUE(first->scheduler->isRunning());
  second->scheduler->pauseOrResume();
  EXPECT_FALSE(second->scheduler->isRunning());
  EXPECT_EQ(second->scheduler->button().caption, QStringLiteral("暫   停"));
  EXPECT_EQ(second->op.warnings(), QStringList{kHeldBy101});
  EXPECT_EQ(second->refusedBy, QList<qint64>{101});
  // Its runner leaves queued work alone and does not warn at every tick.
  second->state.taskQueue << QStringLiteral("INVC0401");
  second->scheduler->runnerTick();
  second->scheduler->runnerTick();
  EXPECT_TRUE(second->ran.isEmpty());
  EXPECT_EQ(second->state.taskQueue, QStringList{QStringLiteral("INVC0401")});
  EXPECT_EQ(second->op.warnings().size(), 1);
  // A click is answered again.
  second->scheduler->runNow(QStringLiteral("INVC0401"));
  EXPECT_EQ(second->op.warnings(), (QStringList{kHeldBy101, kHeldBy101}));
  EXPECT_TRUE(second->ran.isEmpty());
  // The first program ends cleanly; the second's runner then takes the lease and works.
  first.reset();
  second->scheduler->runnerTick();
  EXPECT_EQ(second->ran, QStringList{QStringLiteral("INVC0401")});
  second->scheduler->pauseOrResume();
  EXPECT_TRUE(second->scheduler->isRunning());
  EXPECT_EQ(second->op.warnings().size(), 2);
}

// The lease was taken from under a running scheduler (its computer slept past the stale
// time, say): its next tick pauses it and runs nothing.
TEST_F(SchedulerLease, ALostLeasePausesTheSchedulerAtTheNextTick) {
  auto first = program(101);
  first->scheduler->pauseOrResume();
  ASSERT_TRUE(first->scheduler->isRunning());
  execute(QStringLiteral("update s_dtLease set host='till-2', pid=7"));
  first->state.taskQueue << QStringLiteral("INVC0401");
  first->scheduler->runnerTick();
  EXPECT_FALSE(first->scheduler->isRunning());
  EXPECT_TRUE(first->ran.isEmpty());
  EXPECT_EQ(first->op.warnings(),
            QStringList{QStringLiteral("此門市已由 till-2 的程序 7 執行排程 !")});
}

// Without the database the lease cannot be read: the scheduler starts and the runner works
// as they always did, and the tasks meet the outage themselves.
TEST_F(SchedulerLease, AnUnreadableLeaseHoldsNothingUp) {
  auto first = program(101);
  execute(QStringLiteral("drop table s_dtLease"));
  first->scheduler->pauseOrResume();
  EXPECT_TRUE(first->scheduler->isRunning());
  first->state.taskQueue << QStringLiteral("INVC0401");
  first->scheduler->runnerTick();
  EXPECT_EQ(first->ran, QStringList{QStringLiteral("INVC0401")});
  EXPECT_TRUE(first->op.messages.empty());
}

}  // namespace
}  // namespace dt::scheduler
