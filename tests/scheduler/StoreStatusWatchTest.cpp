// The store's status read after the runner's ticks, on a planted store with a faked clock:
// at most once a minute, a change named once, a database error that changes nothing.
#include "fixtures/PosFixture.h"
#include "scheduler/ErrorBox.h"
#include "scheduler/Scheduler.h"
#include "scheduler/StoreStatusWatch.h"
#include "scheduler/TaskRegistry.h"
#include "schema/ProgramTables.h"
#include "state/AppState.h"
#include "support/Recorders.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <vector>

namespace dt::scheduler {
namespace {

using fixtures::fixtureTime;
using status::StoreState;

class ReadingRecorder : public StoreStatusListener {
 public:
  void storeStatusRead(const StoreStatusReading& reading) override { readings.push_back(reading); }
  std::vector<StoreStatusReading> readings;
};

class StoreStatusWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    state.settings.stno = QStringLiteral("001");
    state.settings.macid = QStringLiteral("01");
    state.settings.eInvPath = m_dir.filePath(QStringLiteral("einv"));
    state.settings.eMIG = QStringLiteral("4.1");
    state.localClock = [this] { return now; };
    state.local.setSettings(fixtures::embeddedSettings(m_dir.filePath(QStringLiteral("pos.db"))));
    state.local.open();
    m_fx.createTables();
    schema::createOrUpgradeTables(state.local);
    m_fx.addBasics();
    // A consumer's invoice of Friday 3 February 10:00: due by Sunday 23:59:59.
    m_fx.addSale({.salno = QStringLiteral("SA0001"), .invno = QStringLiteral("AB00000012")});
    m_fx.addInvoice({.salno = QStringLiteral("SA0001"), .invno = QStringLiteral("AB00000012")});
  }

  // The states of the readings handed on, and whether each was a change.
  QStringList seen() const {
    QStringList out;
    for (const StoreStatusReading& r : listener.readings) {
      out << (r.status ? status::stateWord(r.status->state) : QStringLiteral("error")) +
                 (r.stateChanged() ? QStringLiteral(" changed") : QString());
    }
    return out;
  }

  QTemporaryDir m_dir;
  test::OperatorRecorder op;
  test::StatusRecorder status;
  state::AppState state{op, status};
  fixtures::PosFixture m_fx{state.local};
  QDateTime now = fixtureTime(4, 12);
  ReadingRecorder listener;
};

TEST_F(StoreStatusWatchTest, ReadsAtMostOnceAMinuteAndNamesEachChangeOnce) {
  StoreStatusWatch watch(state, listener);
  const struct {
    QDateTime at;
    const char* expected;  // the reading handed on, or nothing when none was read
  } ticks[] = {
      {fixtureTime(4, 12), "OK changed"},      // the first reading is news
      {fixtureTime(4, 12, 0, 59), nullptr},    // under a minute: the last reading stands
      {fixtureTime(4, 12, 1), "OK"},           // a minute on: read again, no change
      {fixtureTime(5, 0), "WARNING changed"},  // under a day left
      {fixtureTime(5, 0, 1), "WARNING"},       // the same state is no news
      {fixtureTime(5, 0, 0, 30), "WARNING"},   // the clock went back: read at once
      {fixtureTime(6, 0), "LATE changed"},     // Monday: the deadline has passed
      {fixtureTime(6, 0, 2), "LATE"},
  };
  QStringList expected;
  for (const auto& t : ticks) {
    now = t.at;
    watch.afterTick();
    if (t.expected) expected << QString::fromUtf8(t.expected);
    EXPECT_EQ(seen(), expected) << t.at.toString().toStdString();
  }
  const StoreStatusReading& late = listener.readings.back();
  EXPECT_EQ(late.previous, StoreState::Late);
  EXPECT_FALSE(late.gotWorse());
  const StoreStatusReading& warning = listener.readings.at(2);
  EXPECT_EQ(warning.previous, StoreState::Ok);
  EXPECT_TRUE(warning.gotWorse());
  ASSERT_TRUE(watch.last());
  EXPECT_EQ(watch.last()->status->now, fixtureTime(6, 0, 2));

  // Uploaded at last: back to OK is a change, and no worsening.
  state.local.execute(QStringLiteral("update P_INVDTL set crtXml=getdate()"));
  now = fixtureTime(6, 0, 3);
  watch.afterTick();
  ASSERT_EQ(listener.readings.size(), 8u);
  EXPECT_EQ(seen().last(), QStringLiteral("OK changed"))
      << listener.readings.back().status->reasons.join(';').toStdString();
  EXPECT_FALSE(listener.readings.back().gotWorse());
}

TEST_F(StoreStatusWatchTest, ADatabaseErrorIsNoChangeAndTheSchedulerGoesOn) {
  TaskRegistry registry;
  QStringList ran;
  registry.add(QStringLiteral("INVC0401"),
               [&ran](state::AppState&, const QString& code) { ran << code; });
  ErrorBox errors(op);
  Scheduler scheduler(state, registry, errors);
  StoreStatusWatch watch(state, listener);  // after the scheduler: after the tick's work
  const auto tick = [&] {
    state.taskQueue = QStringList{QStringLiteral("INVC0401")};
    state.runnerTimer.setInterval(0);
    state.runnerTimer.start();
    const std::size_t before = listener.readings.size();
    for (int i = 0; i < 100 && listener.readings.size() == before; ++i) {
      QCoreApplication::processEvents();
    }
    state.runnerTimer.stop();
  };

  now = fixtureTime(5, 1);
  tick();
  state.local.execute(QStringLiteral("drop table s_dtlog"));
  now = fixtureTime(5, 2);
  tick();
  schema::createOrUpgradeTables(state.local);
  now = fixtureTime(5, 3);
  tick();

  EXPECT_EQ(seen(), (QStringList{QStringLiteral("WARNING changed"), QStringLiteral("error"),
                                 QStringLiteral("WARNING")}));
  const StoreStatusReading& failed = listener.readings.at(1);
  EXPECT_FALSE(failed.status);
  EXPECT_TRUE(failed.error.contains(QStringLiteral("s_dtlog"))) << failed.error.toStdString();
  EXPECT_EQ(failed.previous, StoreState::Warning);
  EXPECT_FALSE(failed.gotWorse());
  EXPECT_EQ(listener.readings.at(2).previous, StoreState::Warning);
  // The task ran at every tick, before the reading, and nothing reached the error box.
  EXPECT_EQ(ran.size(), 3);
  EXPECT_TRUE(op.errors().isEmpty()) << op.errors().join('\n').toStdString();
  EXPECT_TRUE(state.taskQueue.isEmpty());
}

}  // namespace
}  // namespace dt::scheduler
