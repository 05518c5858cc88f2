#include "logs/TaskFailures.h"

#include "fixtures/PosFixture.h"
#include "logs/DocumentLog.h"
#include "logs/InvoiceLog.h"
#include "schema/ProgramTables.h"
#include "support/StoreTablesTest.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace dt::logs {
namespace {

class TaskFailuresTest : public test::StoreTablesTest {
 protected:
  void invoiceRow(const QString& stno, const QString& salno, const QString& invno,
                  const QString& type, InvoiceLogStatus status, const QString& remark) {
    insertInvoiceLogRow(m_app, {.store = stno,
                                .saleNumber = salno,
                                .invoiceNumber = invno,
                                .messageType = type,
                                .status = status,
                                .remark = remark});
  }

  QStringList linesSince(const LogMark& mark) {
    QStringList lines;
    for (const LoggedFailure& f : failuresSince(m_app.local, QStringLiteral("001"), mark)) {
      lines << f.line();
    }
    return lines;
  }
};

TEST_F(TaskFailuresTest, ReportsOnlyTheErrorKindsOfTheStoreLoggedAfterTheMark) {
  writeDocumentLog(m_app, QStringLiteral("Error"), DocumentEvent::Error, QStringLiteral("舊的"));
  invoiceRow(QStringLiteral("001"), QStringLiteral("up_error"), QStringLiteral("AB00000001"),
             QStringLiteral("C0401"), InvoiceLogStatus::Failed, QStringLiteral("上傳失敗"));
  const LogMark mark = markLogs(m_app.local, QStringLiteral("001"));
  EXPECT_TRUE(linesSince(mark).isEmpty());

  writeDocumentLog(m_app, QStringLiteral("SA0001"), DocumentEvent::DocumentSent, QString());
  writeDocumentLog(m_app, QStringLiteral("AB12345678"), DocumentEvent::InvoiceLogFailed,
                   QStringLiteral("新增log失敗"));
  writeDocumentLog(m_app, QStringLiteral("FTP_ERR"), DocumentEvent::UploadProblem,
                   QStringLiteral("FTP查無store目錄"));
  writeDocumentLog(m_app.local, QStringLiteral("002"), QStringLiteral("Error"),
                   DocumentEvent::Error, QStringLiteral("別店"));
  writeDocumentLog(m_app, QStringLiteral("Error"), DocumentEvent::Error,
                   QStringLiteral("FTP連線失敗: 530 Login incorrect."));
  invoiceRow(QStringLiteral("001"), QStringLiteral("Verify"), QStringLiteral("AB00000002"),
             QStringLiteral("C0401"), InvoiceLogStatus::Refused, QStringLiteral("上傳驗證失敗"));
  invoiceRow(QStringLiteral("001"), QStringLiteral("up_error"), QStringLiteral("AB00000001"),
             QStringLiteral("C0501"), InvoiceLogStatus::Failed, QStringLiteral("上傳失敗"));
  invoiceRow(QStringLiteral("002"), QStringLiteral("up_error"), QStringLiteral("AB00000003"),
             QStringLiteral("C0401"), InvoiceLogStatus::Failed, QStringLiteral("上傳失敗"));

  EXPECT_EQ(linesSince(mark), (QStringList{
                                  QStringLiteral("s_dtlog3 dir 7, AB12345678: 新增log失敗"),
                                  QStringLiteral("s_dtlog3 dir 8, FTP_ERR: FTP查無store目錄"),
                                  QStringLiteral("s_dtlog3 dir 9, Error: FTP連線失敗: 530 "
                                                 "Login incorrect."),
                                  QStringLiteral("s_invuplog sts2 3, C0501 AB00000001: 上傳失敗"),
                              }));
  // A later mark leaves them behind.
  EXPECT_TRUE(linesSince(markLogs(m_app.local, QStringLiteral("001"))).isEmpty());
}

TEST_F(TaskFailuresTest, InvoiceRowsAlreadyAtTheMarksTimeAreNotCountedAgain) {
  // A row whose time lies at or after the mark's (another machine's clock, or the same
  // instant) was there before the task and is no failure of it.
  m_app.local.execute(QStringLiteral(
      "insert into s_invuplog (stno,serial,invno,salno,ssts,filnm,sts2,remak,usrid,entdt) values "
      "('001',1,'AB00000009','up_error','C0401','','3','上傳失敗','DT','2999-01-01')"));
  const LogMark mark = markLogs(m_app.local, QStringLiteral("001"));
  EXPECT_TRUE(linesSince(mark).isEmpty());
  invoiceRow(QStringLiteral("001"), QStringLiteral("up_error"), QStringLiteral("AB00000009"),
             QStringLiteral("C0401"), InvoiceLogStatus::Failed, QStringLiteral("上傳失敗"));
  EXPECT_EQ(linesSince(mark),
            QStringList{QStringLiteral("s_invuplog sts2 3, C0401 AB00000009: 上傳失敗")});
}

TEST_F(TaskFailuresTest, CountsTheRunsInvoiceRowsPerType) {
  invoiceRow(QStringLiteral("001"), QStringLiteral("SA0000"), QStringLiteral("AB00000000"),
             QStringLiteral("C0401"), InvoiceLogStatus::Done, QStringLiteral("產檔成功"));
  const LogMark mark = markLogs(m_app.local, QStringLiteral("001"));
  const struct {
    const char* salno;
    const char* type;
    InvoiceLogStatus status;
  } rows[] = {
      {"SA0001", "C0401", InvoiceLogStatus::Done},
      {"SA0002", "C0401", InvoiceLogStatus::Done},
      {"SA0003", "C0401", InvoiceLogStatus::Refused},
      {"upload", "C0401", InvoiceLogStatus::Done},
      {"up_error", "C0501", InvoiceLogStatus::Failed},
      {"Verify", "C0501", InvoiceLogStatus::Refused},
  };
  int n = 0;
  for (const auto& r : rows) {
    invoiceRow(QStringLiteral("001"), QLatin1String(r.salno),
               QStringLiteral("AB1000000%1").arg(++n), QLatin1String(r.type), r.status, QString());
  }
  const QList<InvoiceLogCounts> counts =
      invoiceLogCountsSince(m_app.local, QStringLiteral("001"), mark);
  ASSERT_EQ(counts.size(), 2);
  EXPECT_EQ(counts[0].messageType, QStringLiteral("C0401"));
  EXPECT_EQ(counts[0].written, 2);
  EXPECT_EQ(counts[0].refused, 1);
  EXPECT_EQ(counts[0].sent, 1);
  EXPECT_EQ(counts[0].failed, 0);
  EXPECT_EQ(counts[1].messageType, QStringLiteral("C0501"));
  EXPECT_EQ(counts[1].written + counts[1].sent, 0);
  EXPECT_EQ(counts[1].refused, 1);
  EXPECT_EQ(counts[1].failed, 1);
}

}  // namespace
}  // namespace dt::logs
