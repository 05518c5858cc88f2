// What the runner and run-now show when a task logged a failure in the store's logs.
#include "fixtures/PosFixture.h"
#include "logs/DocumentLog.h"
#include "logs/InvoiceLog.h"
#include "scheduler/ErrorBox.h"
#include "scheduler/TaskRegistry.h"
#include "scheduler/TaskRunner.h"
#include "schema/ProgramTables.h"
#include "support/StoreTablesTest.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace dt::scheduler {
namespace {

// Runs runnerTick and runNow on the store's tables with two registered tasks that write a failure
// to the logs while m_fails holds: INVUPLOAD writes a document error and INVC0401 writes a failed
// invoice log row.
class TaskFailureReport : public test::StoreTablesTest {
 protected:
  void SetUp() override {
    test::StoreTablesTest::SetUp();
    // A fatal failure in the base setup leaves no store to write logs into, so the rest of the
    // setup is skipped.
    if (HasFatalFailure()) return;
    // The remote connection points at a SQLite file inside the test's temporary directory.
    m_app.settings.svr1 = QStringLiteral("sqlite");
    m_app.settings.dbnm1 = m_dir.filePath(QStringLiteral("remote.db"));
    // A fixed clock makes every activity line carry 2017/02/03 10:05.
    m_app.localClock = [] { return QDateTime(QDate(2017, 2, 3), QTime(10, 5)); };
    // A failure logged before any task ran belongs to no task.
    logs::writeDocumentLog(m_app, QStringLiteral("Error"), logs::DocumentEvent::Error,
                           QStringLiteral("昨天的錯誤"));
    // Its failure is reported from s_dtlog3, as the first test expects.
    m_registry.add(QStringLiteral("INVUPLOAD"), [this](state::AppState& s, const QString&) {
      if (m_fails) {
        logs::writeDocumentLog(s, QStringLiteral("Error"), logs::DocumentEvent::Error,
                               QStringLiteral("FTP連線失敗: 530 Login incorrect."));
      }
    });
    // Its failure is reported from s_invuplog as the row's message type, invoice number and
    // remark.
    m_registry.add(QStringLiteral("INVC0401"), [this](state::AppState& s, const QString&) {
      if (m_fails) {
        logs::addInvoiceLogRow(s, {.store = QStringLiteral("001"),
                                   .saleNumber = QStringLiteral("SA0001"),
                                   .invoiceNumber = QStringLiteral("AB12345678"),
                                   .messageType = QStringLiteral("C0401"),
                                   .status = logs::InvoiceLogStatus::Failed,
                                   .remark = QStringLiteral("產檔失敗")});
      }
    });
  }

  // Replaces the queue outright, so nothing left over from an earlier tick runs.
  void tick(const QStringList& queue) {
    m_app.taskQueue = queue;
    runnerTick(m_app, m_registry, m_errors);
  }

  TaskRegistry m_registry;
  ErrorBox m_errors{m_op};
  bool m_fails = true;
};

// Both tasks fail. Each failure is listed with its code and log source, and the error written in
// SetUp before any task ran is not listed. The tick's last line names the last failure instead of
// the completion line.
TEST_F(TaskFailureReport, ATickEndsWithTheFailureInsteadOfDone) {
  tick({QStringLiteral("INVUPLOAD"), QStringLiteral("INVC0401")});
  EXPECT_EQ(
      m_status.failures,
      (QStringList{QStringLiteral("INVUPLOAD: s_dtlog3 dir 9, Error: FTP連線失敗: 530 Login "
                                  "incorrect."),
                   QStringLiteral("INVC0401: s_invuplog sts2 3, C0401 AB12345678: 產檔失敗")}));
  EXPECT_EQ(m_status.activities.last(),
            QStringLiteral(" 2017/02/03 10:05 INVC0401 執行失敗: 產檔失敗"));
  EXPECT_FALSE(m_status.activities.contains(QStringLiteral(" 2017/02/03 10:05 傳送完成....")));
  EXPECT_TRUE(m_op.messages.empty());  // the failure is logged: no error box

  // Activities and failures are emptied separately before the clean tick.
  m_status.clear();
  m_status.failures.clear();
  m_fails = false;
  tick({QStringLiteral("INVUPLOAD")});
  EXPECT_TRUE(m_status.failures.isEmpty());
  EXPECT_EQ(m_status.activities.last(), QStringLiteral(" 2017/02/03 10:05 傳送完成...."));
}

TEST_F(TaskFailureReport, RunNowSaysTheTaskEndedWithErrors) {
  // runNow returns true even when the task logged a failure; only the closing dialog changes, from
  // an information to a warning.
  EXPECT_TRUE(runNow(m_app, m_registry, QStringLiteral("INVUPLOAD")));
  EXPECT_EQ(
      m_status.activities.last(),
      QStringLiteral(" 2017/02/03 10:05 INVUPLOAD 上傳失敗: FTP連線失敗: 530 Login incorrect."));
  EXPECT_EQ(m_op.warnings(), QStringList{QStringLiteral("程式已執行完成，但作業發生錯誤 !")});
  EXPECT_TRUE(m_op.informations().isEmpty());

  m_op.messages.clear();
  m_fails = false;
  EXPECT_TRUE(runNow(m_app, m_registry, QStringLiteral("INVUPLOAD")));
  EXPECT_EQ(m_op.informations(), QStringList{QStringLiteral("程式已執行完成 !")});
  EXPECT_TRUE(m_op.warnings().isEmpty());
}

}  // namespace
}  // namespace dt::scheduler
