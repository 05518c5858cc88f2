#include "einvoice/ExportFixture.h"
#include "einvoice/MessageExports.h"
#include "scheduler/TaskRegistry.h"
#include "scheduler/TaskRunner.h"
#include "startup/StandardTasks.h"

// What every export run shares: the directory check, the type's error row, the status text,
// the records it skips and keeps due, and a closed connection.
namespace dt::einvoice::test {
namespace {

using Routine = void (*)(state::AppState&, const QString&);

struct Export {
  const char* task;
  Routine routine;
  const char* type31;
  const char* type41;
};

const Export kExports[] = {{"INVC0401", exportInvoices, "C0401", "F0401"},
                           {"INVC0501", exportCancellations, "C0501", "F0501"},
                           {"INVC0701", exportVoids, "C0701", "F0701"},
                           {"INVD0401", exportAllowances, "D0401", "G0401"},
                           {"INVD0501", exportAllowanceCancellations, "D0501", "G0501"}};

QStringList times(const QString& row, int n) {
  QStringList out;
  for (int i = 0; i < n; ++i) out << row;
  return out;
}

bool touchesPosTables(const QString& sql) {
  for (const char* table : {"p_invdtl", "m_retsh", "m_retsd", "p_salstd", "p_salded"}) {
    if (sql.contains(QLatin1String(table), Qt::CaseInsensitive)) return true;
  }
  return false;
}

TEST_F(ExportTest, MissingRootLogsOneRowPerRunCreatesNothingAndSendsNoStatement) {
  m_fx.addIssuedInvoice();
  m_app.settings.eInvPath = m_dir.filePath(QStringLiteral("no-such-root"));
  m_sent.clear();
  for (const Export& e : kExports) e.routine(m_app, QLatin1String(e.task));
  EXPECT_EQ(documentLog(), times(QStringLiteral("001|Error|9|找不到電子發票產檔目錄"), 5));
  EXPECT_FALSE(QFileInfo::exists(m_app.settings.eInvPath));
  for (const QString& sql : m_sent) EXPECT_FALSE(touchesPosTables(sql)) << sql.toStdString();
  EXPECT_TRUE(invoiceLog().isEmpty());
  EXPECT_EQ(count(QStringLiteral("select count(*) from P_INVDTL where crtXml is null")), 1);
}

TEST_F(ExportTest, AnEmptyRootGetsEachTypesTreeUnderTheVersionsName) {
  for (const char* version : {"3.1", "4.1"}) {
    m_app.settings.eMIG = QLatin1String(version);
    for (const Export& e : kExports) e.routine(m_app, QLatin1String(e.task));
  }
  QStringList expected;
  for (const Export& e : kExports) {
    for (const char* type : {e.type31, e.type41}) {
      const QString t = QLatin1String(type);
      expected << t + QStringLiteral("/") << t + QStringLiteral("/BAK/")
               << t + QStringLiteral("/SRC/");
    }
  }
  expected.sort();
  EXPECT_EQ(tree(), expected);
  EXPECT_TRUE(documentLog().isEmpty());
}

// SRC removed under an existing type directory: not made again, every run ends with the
// type's error row and marks nothing. Under 4.1 the texts name F0401.
TEST_F(ExportTest, MissingSrcEndsEachRunWithTheTypesErrorRow) {
  m_fx.addIssuedInvoice();
  m_fx.addSale({.salno = QStringLiteral("SA0002")});
  m_fx.addSaleLine({.salno = QStringLiteral("SA0002")});
  m_fx.addInvoice({.salno = QStringLiteral("SA0002"), .invno = QStringLiteral("AB12345679")});
  for (const char* version : {"3.1", "4.1"}) {
    const QString type = QLatin1String(QByteArray(version) == "4.1" ? "F0401" : "C0401");
    m_app.settings.eMIG = QLatin1String(version);
    ASSERT_TRUE(QDir(m_app.settings.eInvPath).mkpath(type + QStringLiteral("/BAK")));
    exportInvoices(m_app, QStringLiteral("INVC0401"));
    exportInvoices(m_app, QStringLiteral("INVC0401"));
    EXPECT_EQ(documentLog().mid(documentLog().size() - 2),
              times(QStringLiteral("001|Error|9|%1產檔錯誤").arg(type), 2));
    EXPECT_FALSE(
        QFileInfo::exists(QDir(m_app.settings.eInvPath).filePath(type + QStringLiteral("/SRC"))));
  }
  EXPECT_EQ(documentLog().size(), 4);
  EXPECT_EQ(count(QStringLiteral("select count(*) from P_INVDTL where crtXml is null")), 2);
  EXPECT_TRUE(invoiceLog().isEmpty());
}

TEST_F(ExportTest, NoDueRecordChangesOnlyTheStatusText) {
  addStore();
  m_fx.addSale();
  m_fx.addSaleLine();
  m_fx.addInvoice({.crtXml = fixtures::fixtureTime()});  // written, not cancelled, no void
  m_fx.addAllowance({.confm2 = false});                  // not confirmed
  m_sent.clear();
  for (const Export& e : kExports) e.routine(m_app, QLatin1String(e.task));
  QStringList texts;
  for (const Export& e : kExports) {
    texts << QStringLiteral(" 2017/02/03 14:05 %1產檔中..").arg(QLatin1String(e.type31));
  }
  EXPECT_EQ(m_status.activities, texts);
  EXPECT_EQ(m_sent.size(), 5);  // the five main selections, nothing else
  for (const Export& e : kExports) EXPECT_TRUE(srcFiles(QLatin1String(e.type31)).isEmpty());
  EXPECT_TRUE(invoiceLog().isEmpty());
  EXPECT_TRUE(documentLog().isEmpty());
}

// Skipped records keep their status and are taken up by every later run: an invoice
// without lines (no row at all), one whose key fails (a "驗證失敗" row under the running
// store each run), while a good one beside them is exported once.
TEST_F(ExportTest, SkippedInvoicesStayDueAndOnlyTheKeyFailureIsLogged) {
  m_app.settings.stno = QStringLiteral("009");
  m_fx.addIssuedInvoice();
  m_fx.addSale({.salno = QStringLiteral("SA0002")});  // no lines
  m_fx.addInvoice({.salno = QStringLiteral("SA0002"), .invno = QStringLiteral("AB00000002")});
  m_fx.addSale({.salno = QStringLiteral("SA0003")});
  m_fx.addSaleLine({.salno = QStringLiteral("SA0003")});
  m_fx.addInvoice({.salno = QStringLiteral("SA0003"),
                   .invno = QStringLiteral("AB00000003"),
                   .ikey = QStringLiteral("   ")});
  exportInvoices(m_app, QStringLiteral("INVC0401"));
  exportInvoices(m_app, QStringLiteral("INVC0401"));
  EXPECT_EQ(srcFiles(QStringLiteral("C0401")),
            QStringList(QStringLiteral("12345675_AB12345678_0203140509.xml")));
  const QString refused = QStringLiteral("009|Verify|AB00000003|C0401||2|驗證失敗");
  EXPECT_EQ(invoiceLog(),
            QStringList({QStringLiteral("001|SA0001|AB12345678|C0401|12345675_AB12345678_"
                                        "0203140509.xml|1|產檔成功"),
                         refused, refused}));
  EXPECT_EQ(count(QStringLiteral("select count(*) from P_INVDTL where crtXml is null")), 2);
  EXPECT_TRUE(documentLog().isEmpty());

  // With the key test off the invoice with the bad key goes out; the one without lines not.
  m_app.checkInvoiceKeys = false;
  exportInvoices(m_app, QStringLiteral("INVC0401"));
  EXPECT_EQ(srcFiles(QStringLiteral("C0401")).size(), 2);
  EXPECT_EQ(count(QStringLiteral("select count(*) from P_INVDTL where crtXml is null and "
                                 "invno='AB00000002'")),
            1);
  EXPECT_EQ(count(QStringLiteral("select count(*) from P_INVDTL where crtXml is null")), 1);
}

TEST_F(ExportTest, KeyFailuresOfEveryMessageAreLoggedUnderItsType) {
  addStore();
  // One invoice with a key of another invoice, due for C0501, C0701 and, with its
  // allowances, for D0401 and D0501.
  m_fx.addSale();
  m_fx.addInvoice({.ikey = QVariant(QStringLiteral("Zm9vYmFyYmF6cXV4cXV1eA==")),
                   .void_ = true,
                   .crtXml = fixtures::fixtureTime(),
                   .ReupDT = fixtures::fixtureTime()});
  m_fx.addCancellation();
  m_fx.addAllowance();
  m_fx.addAllowanceLine();
  m_fx.addAllowance({.retno = QStringLiteral("SB0002"),
                     .iscal = true,
                     .caldt = fixtures::fixtureTime(),
                     .crtxml = fixtures::fixtureTime()});
  for (const Export& e : kExports) e.routine(m_app, QLatin1String(e.task));
  QStringList expected;
  for (const char* type : {"C0501", "C0701", "D0401", "D0501"}) {
    expected << QStringLiteral("001|Verify|AB12345678|%1||2|驗證失敗").arg(QLatin1String(type));
  }
  EXPECT_EQ(invoiceLog(), expected);
  EXPECT_EQ(tree().filter(QStringLiteral(".xml")), QStringList());
}

// Without the store's database the run cannot select, mark or log: it raises to the runner
// before it creates or writes anything.
TEST_F(ExportTest, AClosedConnectionEndsTheRunBeforeAnything) {
  m_app.local.close();
  for (const Export& e : kExports) {
    EXPECT_THROW(e.routine(m_app, QLatin1String(e.task)), db::DbError);
  }
  EXPECT_TRUE(tree().isEmpty());
  m_app.local.open();
  EXPECT_TRUE(documentLog().isEmpty());
}

// The window stays responsive: pending events run after the status text and once before each
// document; a click handled there may even start another run inside this one.
TEST_F(ExportTest, PendingEventsRunOncePerRecordAndMayNestAnotherExport) {
  m_fx.addIssuedInvoice();
  m_fx.addSale({.salno = QStringLiteral("SA0002")});
  m_fx.addSaleLine({.salno = QStringLiteral("SA0002")});
  m_fx.addInvoice({.salno = QStringLiteral("SA0002"), .invno = QStringLiteral("AB00000002")});
  bool nested = false;
  m_onPump = [&] {
    if (m_pumps == 2 && !nested) {
      nested = true;
      exportCancellations(m_app, QStringLiteral("INVC0501"));
    }
  };
  exportInvoices(m_app, QStringLiteral("INVC0401"));
  EXPECT_EQ(m_pumps, 4);  // status, first record, the nested run's status, second record
  EXPECT_EQ(srcFiles(QStringLiteral("C0401")).size(), 2);
  EXPECT_EQ(m_status.activities.size(), 2);
}

// The runner's dispatch finds the five exports under their codes, exactly as written; any
// other code shows its status text and runs nothing.
TEST_F(ExportTest, TheStandardTasksAreTheExportsUnderTheirCodes) {
  scheduler::TaskRegistry registry;
  startup::registerStandardTasks(registry);
  m_fx.addIssuedInvoice();
  for (const char* code : {"invc0401", "INVC0401 ", "DATA1500"}) {
    scheduler::executeTask(m_app, registry, QLatin1String(code));
  }
  EXPECT_TRUE(tree().isEmpty());
  for (const Export& e : kExports) scheduler::executeTask(m_app, registry, QLatin1String(e.task));
  QStringList texts = {QStringLiteral("invc0401 處理中..."), QStringLiteral("INVC0401  處理中..."),
                       QStringLiteral("DATA1500 處理中...")};
  for (const Export& e : kExports) {
    texts << QLatin1String(e.task) + QStringLiteral(" 處理中...")
          << QStringLiteral(" 2017/02/03 14:05 %1產檔中..").arg(QLatin1String(e.type31));
  }
  EXPECT_EQ(m_status.activities, texts);
  EXPECT_EQ(srcFiles(QStringLiteral("C0401")).size(), 1);
}

}  // namespace
}  // namespace dt::einvoice::test
