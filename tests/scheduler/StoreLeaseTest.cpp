#include "scheduler/StoreLease.h"

#include "db/Rowset.h"
#include "fixtures/PosFixture.h"
#include "platform/LocalProcess.h"
#include "schema/ProgramTables.h"
#include "state/AppState.h"
#include "support/EndedProcess.h"
#include "support/Recorders.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QSet>
#include <QSysInfo>
#include <QTemporaryDir>

#include <unistd.h>
#include <memory>

namespace dt::scheduler {
namespace {

using Outcome = StoreLease::Outcome;

// Processes of one store's database file, each with its own state and connection, on
// computers and with process numbers the test chooses. The database server's clock is the
// test's; a process of the fake computers runs while the test says so.
class StoreLeaseTest : public ::testing::Test {
 protected:
  struct Runner {
    dt::test::OperatorRecorder op;
    dt::test::StatusRecorder status;
    state::AppState state{op, status};
    std::unique_ptr<StoreLease> lease;
  };

  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    db::Connection db(settings());
    db.open();
    schema::createOrUpgradeTables(db);
  }

  db::ConnectionSettings settings() {
    return fixtures::embeddedSettings(m_dir.filePath(QStringLiteral("pos.db")),
                                      [this] { return m_now; });
  }

  // A process on the store's database; `platform` replaces the fake computers'.
  std::unique_ptr<Runner> runner(const QString& host, qint64 pid,
                                 std::optional<StoreLease::Platform> platform = std::nullopt) {
    auto r = std::make_unique<Runner>();
    r->state.settings.stno = QStringLiteral("001");
    r->state.settings.macid = QStringLiteral("01");
    r->state.local.setSettings(settings());
    r->state.local.open();
    r->lease = std::make_unique<StoreLease>(platform.value_or(
        StoreLease::Platform{{host, pid, QStringLiteral("mark%1").arg(pid)},
                             [this](qint64 p, const QString&) { return m_running.contains(p); }}));
    m_running.insert(pid);
    return r;
  }

  // A row as another process left it, its heartbeat `ageSeconds` old (none when negative).
  void holdRow(const QString& host, qint64 pid, const QString& mark, int ageSeconds) {
    db::Connection db(settings());
    db.open();
    db.execute(
        QStringLiteral("insert into s_dtLease (stno,macid,host,pid,pstart,started,heartbeat) "
                       "values ('001','01',?,?,?,?,?)"),
        {host, pid, mark, m_now.addSecs(-3600),
         ageSeconds < 0 ? QVariant() : QVariant(m_now.addSecs(-ageSeconds))});
  }

  // The holder's host and number and its heartbeat, as the table has them ("" when free).
  QString row() {
    db::Connection db(settings());
    db.open();
    db::Rowset r = db.query(QStringLiteral("select host, pid, heartbeat from s_dtLease"));
    if (r.isEmpty()) return {};
    r.first();
    return QStringLiteral("%1/%2 %3")
        .arg(
            r.text(QStringLiteral("host")), r.text(QStringLiteral("pid")),
            r.value(QStringLiteral("heartbeat")).toDateTime().toString(QStringLiteral("hh:mm:ss")));
  }

  QTemporaryDir m_dir;
  QDateTime m_now{QDate(2017, 2, 3), QTime(10, 0, 0)};
  QSet<qint64> m_running;
};

TEST_F(StoreLeaseTest, TheSecondProcessIsRefusedUntilTheFirstGivesItBack) {
  auto first = runner(QStringLiteral("till-1"), 101);
  auto second = runner(QStringLiteral("till-1"), 202);
  EXPECT_EQ(first->lease->acquire(first->state), Outcome::Held);
  EXPECT_EQ(second->lease->acquire(second->state), Outcome::HeldElsewhere);
  EXPECT_FALSE(second->lease->held());
  EXPECT_EQ(second->lease->holder().host, QStringLiteral("till-1"));
  EXPECT_EQ(second->lease->holder().pid, 101);
  EXPECT_EQ(leaseHeldWarning(second->lease->holder()),
            QStringLiteral("此門市已由 till-1 的程序 101 執行排程 !"));
  EXPECT_EQ(leaseHolderText(second->lease->holder()),
            QStringLiteral("process 101 on till-1 (last heartbeat 2017-02-03 10:00:00)"));
  // The holder's next tick renews its heartbeat.
  m_now = m_now.addSecs(5);
  EXPECT_EQ(first->lease->acquire(first->state), Outcome::Held);
  EXPECT_EQ(row(), QStringLiteral("till-1/101 10:00:05"));
  // A clean stop gives it back; then the other one gets it.
  first->lease->release(first->state);
  EXPECT_EQ(row(), QString());
  EXPECT_EQ(second->lease->acquire(second->state), Outcome::Held);
  EXPECT_EQ(row(), QStringLiteral("till-1/202 10:00:05"));
  // Another store or machine has a lease of its own.
  first->state.settings.macid = QStringLiteral("02");
  EXPECT_EQ(first->lease->acquire(first->state), Outcome::Held);
}

// Whether a row that another process left is free for a process on till-1: on the same
// computer its process decides, from another computer the age of its heartbeat (ten minutes
// at the runner's five-second tick).
TEST_F(StoreLeaseTest, ARowIsFreeOnlyOnceItsHolderIsGone) {
  struct Case {
    const char* name;
    const char* host;
    bool holderRuns;
    int ageSeconds;  // negative: no heartbeat
    bool taken;
  };
  const Case cases[] = {
      {"this computer, its process ended", "till-1", false, 0, true},
      {"this computer, its process runs", "till-1", true, 0, false},
      {"this computer, its process runs, heartbeat old", "till-1", true, 3600, false},
      {"another computer, fresh heartbeat", "till-2", true, 60, false},
      {"another computer, just under ten minutes", "till-2", false, 599, false},
      {"another computer, ten minutes", "till-2", true, 600, true},
      {"another computer, an hour", "till-2", true, 3600, true},
      {"another computer, no heartbeat", "till-2", true, -1, true},
  };
  auto me = runner(QStringLiteral("till-1"), 300);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    me->lease->release(me->state);
    holdRow(QString::fromLatin1(c.host), 77, QStringLiteral("mark77"), c.ageSeconds);
    if (c.holderRuns) {
      m_running.insert(77);
    } else {
      m_running.remove(77);
    }
    EXPECT_EQ(me->lease->acquire(me->state), c.taken ? Outcome::Held : Outcome::HeldElsewhere);
    EXPECT_EQ(
        row(),
        c.taken
            ? QStringLiteral("till-1/300 10:00:00")
            : QStringLiteral("%1/77 %2")
                  .arg(QString::fromLatin1(c.host),
                       c.ageSeconds < 0
                           ? QString()
                           : m_now.addSecs(-c.ageSeconds).toString(QStringLiteral("hh:mm:ss"))));
    if (!c.taken) {
      EXPECT_EQ(me->lease->holder().host, QString::fromLatin1(c.host));
      EXPECT_EQ(me->lease->holder().pid, 77);
      db::Connection db(settings());
      db.open();
      db.execute(QStringLiteral("delete from s_dtLease"));
    }
  }
}

// The computer's own processes as the program sees them: a row of an ended process of this
// computer is free at once, whatever its heartbeat says; one whose number a later process
// got is free too; one of a running process is not.
TEST_F(StoreLeaseTest, OnThisComputerTheProcessTableDecides) {
  const qint64 endedPid = fixtures::endedProcess();
  const QString host = QSysInfo::machineHostName();
  const qint64 parent = getppid();
  struct Case {
    const char* name;
    qint64 pid;
    QString mark;
    bool taken;
  };
  const Case cases[] = {
      {"an ended process", endedPid, QStringLiteral("123"), true},
      {"a number given to a later process", parent, QStringLiteral("1"), true},
      {"a running process", parent, platform::processStartMark(parent), false},
  };
  auto me = runner(QString(), 0, StoreLease::Platform::standard());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    holdRow(host, c.pid, c.mark, 0);
    EXPECT_EQ(me->lease->acquire(me->state), c.taken ? Outcome::Held : Outcome::HeldElsewhere);
    if (c.taken) {
      EXPECT_EQ(row().section(QLatin1Char(' '), 0, 0),
                QStringLiteral("%1/%2").arg(host).arg(me->lease->self().pid));
    }
    me->lease->release(me->state);
    db::Connection db(settings());
    db.open();
    db.execute(QStringLiteral("delete from s_dtLease"));
  }
}

// Two processes that find the same row free at once: the one whose statement comes second
// finds the row changed and is refused, naming the first. The second's statement is held up
// until the first has taken the lease.
TEST_F(StoreLeaseTest, OfTwoTakingAtOnceOnlyOneGetsIt) {
  struct Case {
    const char* name;
    bool rowLeft;           // a row of an ended process, or none
    const char* statement;  // the second's statement during which the first takes it
  };
  const Case cases[] = {
      {"both insert", false, "insert into s_dtLease"},
      {"both take over an ended process's row", true, "update s_dtLease set host"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.rowLeft) holdRow(QStringLiteral("till-1"), 77, QStringLiteral("mark77"), 0);
    m_running.remove(77);
    auto first = runner(QStringLiteral("till-1"), 101);
    auto second = runner(QStringLiteral("till-1"), 202);
    bool raced = false;
    second->state.local.setStatementObserver([&](const QString& sql) {
      if (raced || !sql.startsWith(QLatin1String(c.statement))) return;
      raced = true;
      EXPECT_EQ(first->lease->acquire(first->state), Outcome::Held);
    });
    EXPECT_EQ(second->lease->acquire(second->state), Outcome::HeldElsewhere);
    EXPECT_TRUE(raced);
    EXPECT_EQ(second->lease->holder().pid, 101);
    EXPECT_EQ(row(), QStringLiteral("till-1/101 10:00:00"));
    first->lease->release(first->state);
  }
}

TEST_F(StoreLeaseTest, ADatabaseThatIsDownLeavesTheLeaseUnknown) {
  auto me = runner(QStringLiteral("till-1"), 101);
  ASSERT_EQ(me->lease->acquire(me->state), Outcome::Held);
  me->state.local.close();
  EXPECT_EQ(me->lease->acquire(me->state), Outcome::Unknown);
  EXPECT_TRUE(me->lease->held());  // as far as it knows
  me->lease->release(me->state);   // says nothing
  // A database without the table (the schema bootstrap has not run) is the same.
  QTemporaryDir other;
  me->state.local.setSettings(fixtures::embeddedSettings(other.filePath(QStringLiteral("x.db"))));
  me->state.local.open();
  EXPECT_EQ(me->lease->acquire(me->state), Outcome::Unknown);
}

TEST(StoreLeaseRule, AnotherComputersRowIsStaleAfterFiveTicksButNotBeforeTenMinutes) {
  dt::test::OperatorRecorder op;
  dt::test::StatusRecorder status;
  state::AppState state(op, status);
  EXPECT_EQ(StoreLease::staleAfterSeconds(state), 600);  // the 5-second tick
  state.runnerTimer.setInterval(300 * 1000);
  EXPECT_EQ(StoreLease::staleAfterSeconds(state), 1500);
}

}  // namespace
}  // namespace dt::scheduler
