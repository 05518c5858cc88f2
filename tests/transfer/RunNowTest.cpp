// Run-now with the program's own transfer registered: the task, then the slip transfer on
// the head-office connection that run-now opened, as the window's button and dtctl run
// --now do it.
#include "TransferFixture.h"
#include "db/DbError.h"
#include "scheduler/TaskRegistry.h"
#include "scheduler/TaskRunner.h"
#include "startup/StandardTasks.h"

#include <stdexcept>

namespace dt::transfer::test {
namespace {

using state::StatusOutput;

class RunNowTest : public TransferTest {
 protected:
  void SetUp() override {
    TransferTest::SetUp();
    startup::registerStandardTasks(m_registry, &m_clock);
    m_registry.add(QStringLiteral("INVC0401"), [this](state::AppState& s, const QString& code) {
      m_ran << code + (s.remoteInUse ? QStringLiteral(" busy") : QString());
      if (m_taskFails) throw std::runtime_error("task failed");
    });
    // Closed, as the runner leaves it; run-now opens it from the settings.
    m_app.remote.close();
    m_app.settings.svr1 = QStringLiteral("sqlite");
    m_app.settings.dbnm1 = m_dir.filePath(QStringLiteral("remote.db"));
    m_app.serverClock = [] { return headOfficeTime(); };
    m_local.addIssuedInvoice();
    request(QStringLiteral("SA0001"));
  }
  int remoteHeaders() {
    db::Connection hq(fixtures::embeddedSettings(m_dir.filePath(QStringLiteral("remote.db"))));
    hq.open();
    return count(hq, QStringLiteral("select count(*) from p_salsth"));
  }

  scheduler::TaskRegistry m_registry;
  QStringList m_ran;
  bool m_taskFails = false;
};

TEST_F(RunNowTest, RunsTheTaskThenTransfersTheRequestedSlip) {
  EXPECT_TRUE(scheduler::runNow(m_app, m_registry, QStringLiteral(" INVC0401 ")));
  EXPECT_EQ(m_ran, QStringList{QStringLiteral("INVC0401 busy")});
  EXPECT_EQ(remoteHeaders(), 1);
  EXPECT_EQ(requests(), 0);
  EXPECT_EQ(m_status.activities,
            (QStringList{QStringLiteral("INVC0401 處理中..."), QStringLiteral(" 資料傳送中...."),
                         QStringLiteral("銷貨單　SA0001 資料傳送完成.... ")}));
  EXPECT_EQ(m_status.labelTexts(StatusOutput::Label::Remote),
            QStringList{QStringLiteral("連線正常/green")});
  EXPECT_EQ(m_op.informations(), QStringList{QStringLiteral("程式已執行完成 !")});
  ASSERT_EQ(m_clock.sets.size(), 1u);
  EXPECT_FALSE(m_app.remoteInUse);
  EXPECT_TRUE(m_app.remote.isOpen());  // the runner's next tick closes it
}

TEST_F(RunNowTest, AFailingTaskLeavesTheRequestForTheNextRunNow) {
  m_taskFails = true;
  EXPECT_THROW(scheduler::runNow(m_app, m_registry, QStringLiteral("INVC0401")),
               std::runtime_error);
  EXPECT_EQ(requests(), 1);
  EXPECT_EQ(remoteHeaders(), 0);
  EXPECT_EQ(m_op.informations(), QStringList{QStringLiteral("程式已執行完成 !")});
  EXPECT_FALSE(m_app.remoteInUse);

  m_taskFails = false;
  EXPECT_TRUE(scheduler::runNow(m_app, m_registry, QStringLiteral("INVC0401")));
  EXPECT_EQ(requests(), 0);
  EXPECT_EQ(remoteHeaders(), 1);
}

TEST_F(RunNowTest, WithTheHeadOfficeAwayNothingRunsAndTheRequestWaits) {
  m_app.settings.dbnm1 = m_dir.filePath(QStringLiteral("no/such/folder/remote.db"));
  EXPECT_FALSE(scheduler::runNow(m_app, m_registry, QStringLiteral("INVC0401")));
  EXPECT_TRUE(m_ran.isEmpty());
  EXPECT_EQ(requests(), 1);
  EXPECT_EQ(m_status.labelTexts(StatusOutput::Label::Remote),
            QStringList{QStringLiteral("連線失敗/red")});
  EXPECT_TRUE(m_status.activities.isEmpty());
  EXPECT_EQ(m_op.informations(), QStringList{QStringLiteral("程式已執行完成 !")});
  EXPECT_TRUE(m_clock.sets.empty());
  EXPECT_FALSE(m_app.remoteInUse);
}

}  // namespace
}  // namespace dt::transfer::test
