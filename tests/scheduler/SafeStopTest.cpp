#include "platform/SignalWatcher.h"
#include "scheduler/SafeStop.h"
#include "scheduler/Scheduler.h"
#include "support/SchedulerFixture.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <optional>

#include <signal.h>

namespace dt::scheduler::test {
namespace {

using dt::test::SchedulerFixture;

// The stop of the headless program: the event loop of these tests stands for dtctl's main
// loop, and "quit" is recorded where it happens among the work.
class SafeStopTest : public SchedulerFixture {
 protected:
  SafeStopTest() {
    // Real nested event processing, as in the program, so timers fire inside the work.
    state.eventPump = [this] {
      ++pumps;
      QCoreApplication::processEvents();
    };
    state.runnerTimer.setInterval(1);
    // A guard against a loop that never ends; an expired guard fails the test.
    m_guard.setSingleShot(true);
    QObject::connect(&m_guard, &QTimer::timeout, [this] { m_loop.exit(1); });
    // Made after the pump above, which it takes over.
    m_safeStop.emplace(state, [this] {
      ran << QStringLiteral("quit");
      m_loop.quit();
    });
  }

  // Runs the main loop until the stop quits it.
  void runMainLoop() {
    m_guard.start(20000);
    EXPECT_EQ(m_loop.exec(), 0) << "the stop never came";
    m_guard.stop();
  }

  // A routine that works in three steps and lets events run between them, as the exports
  // do per record; `midway` runs after the first step.
  void addSteppedRoutine(const QString& code, std::function<void()> midway) {
    registry.add(code, [this, code, midway](state::AppState& s, const QString&) {
      for (int step = 1; step <= 3; ++step) {
        ran << QStringLiteral("%1 step %2").arg(code).arg(step);
        if (step == 1 && midway) midway();
        s.processPendingEvents();
      }
    });
  }

  QEventLoop m_loop;
  QTimer m_guard;
  std::optional<SafeStop> m_safeStop;
  SafeStop& stop() { return *m_safeStop; }
};

TEST_F(SafeStopTest, AStopInTheMiddleOfARoutineWaitsForTheRunnerTickToReturn) {
  Scheduler scheduler(state, registry, errors);
  // The request arrives as an event while the routine lets events run.
  addSteppedRoutine(QStringLiteral("INVC0401"),
                    [this] { QTimer::singleShot(0, [this] { stop().request(); }); });
  addSteppedRoutine(QStringLiteral("INVUPLOAD"), {});
  state.taskQueue = QStringList{QStringLiteral("INVC0401"), QStringLiteral("INVUPLOAD")};
  state.scheduleTimer.setInterval(60000);
  state.scheduleTimer.start();
  state.runnerTimer.start();
  runMainLoop();
  EXPECT_TRUE(stop().requested());
  // Both tasks ran whole, the queue is worked off, and only then did the loop end.
  EXPECT_EQ(ran, (QStringList{QStringLiteral("INVC0401 step 1"), QStringLiteral("INVC0401 step 2"),
                              QStringLiteral("INVC0401 step 3"), QStringLiteral("INVUPLOAD step 1"),
                              QStringLiteral("INVUPLOAD step 2"),
                              QStringLiteral("INVUPLOAD step 3"), QStringLiteral("quit")}));
  EXPECT_TRUE(state.taskQueue.isEmpty());
  // The runner finished its tick (it restarts its own timer last); the schedule tick was
  // stopped by the request, so no new codes could be queued on the way out.
  EXPECT_TRUE(state.runnerTimer.isActive());
  EXPECT_FALSE(state.scheduleTimer.isActive());
  EXPECT_EQ(stop().nesting(), 0);
}

TEST_F(SafeStopTest, ARequestAtTheTopOfTheLoopStopsAtOnceAndBeforeTheStartUpStep) {
  state.startUpStepTimer.start();
  state.scheduleTimer.setInterval(60000);
  state.scheduleTimer.start();
  QTimer::singleShot(0, [this] { stop().request(); });
  runMainLoop();
  EXPECT_EQ(ran, QStringList{QStringLiteral("quit")});
  EXPECT_TRUE(stop().stopped());
  EXPECT_FALSE(state.startUpStepTimer.isActive());
  EXPECT_FALSE(state.scheduleTimer.isActive());
}

// A request made by a handler that does not let events run (no nesting to see) must still
// wait until that handler has returned.
TEST_F(SafeStopTest, ARequestFromInsideAHandlerIsCarriedOutAfterIt) {
  QTimer::singleShot(0, [this] {
    stop().request();
    stop().request();  // a second request changes nothing
    ran << (stop().stopped() ? QStringLiteral("stopped inside") : QStringLiteral("handler done"));
  });
  runMainLoop();
  EXPECT_EQ(ran, (QStringList{QStringLiteral("handler done"), QStringLiteral("quit")}));
}

// The whole chain of `dtctl serve`: SIGTERM arrives while a routine is at work; the signal
// handler only notes it, the note is read as an event inside the routine's event processing,
// and the loop ends after the runner tick.
TEST_F(SafeStopTest, SigtermDuringARoutineEndsTheLoopAfterTheTick) {
  Scheduler scheduler(state, registry, errors);
  QStringList signalsSeen;
  platform::SignalWatcher watcher([&](const QString& name) {
    signalsSeen << name;
    stop().request();
  });
  addSteppedRoutine(QStringLiteral("INVC0401"), [] { ::raise(SIGTERM); });
  state.taskQueue = QStringList{QStringLiteral("INVC0401")};
  state.runnerTimer.start();
  runMainLoop();
  EXPECT_EQ(signalsSeen, QStringList{QStringLiteral("SIGTERM")});
  EXPECT_EQ(ran, (QStringList{QStringLiteral("INVC0401 step 1"), QStringLiteral("INVC0401 step 2"),
                              QStringLiteral("INVC0401 step 3"), QStringLiteral("quit")}));
}

}  // namespace
}  // namespace dt::scheduler::test
