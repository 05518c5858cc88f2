#include "einvoice/ExportFixture.h"
#include "einvoice/MessageExports.h"
#include "logs/InvoiceLog.h"

// Where the exports go beyond the program they replace: the mark and its written-row are
// one transaction, values that would make a bad file name are refused, a file never
// replaces another, and a missing date refuses the record instead of ending the run.
namespace dt::einvoice::test {
namespace {

class ExportChanges : public ExportTest {
 protected:
  // Invoices AB00000001 ... of slips SA0001 ... of store 001, each with one line.
  void addInvoices(int n) {
    m_fx.addBasics();
    for (int i = 1; i <= n; ++i) {
      const QString salno = QStringLiteral("SA%1").arg(i, 4, 10, QLatin1Char('0'));
      m_fx.addSale({.salno = salno});
      m_fx.addSaleLine({.salno = salno});
      m_fx.addInvoice(
          {.salno = salno, .invno = QStringLiteral("AB%1").arg(i, 8, 10, QLatin1Char('0'))});
    }
  }
  int due() { return count(QStringLiteral("select count(*) from P_INVDTL where crtXml is null")); }
  static QString written(int i, const QString& stamp = QStringLiteral("0203140509")) {
    return QStringLiteral("12345675_AB%1_%2.xml").arg(i, 8, 10, QLatin1Char('0')).arg(stamp);
  }
  // The written-row of a file of invoice AB12345678 that waits in SRC; without it the export
  // would take the file for the leftover of a killed run.
  void confirm(const QString& type, const QString& file) {
    logs::insertInvoiceLogRow(m_app, {.store = QStringLiteral("001"),
                                      .saleNumber = QStringLiteral("SA0001"),
                                      .invoiceNumber = QStringLiteral("AB12345678"),
                                      .messageType = type,
                                      .fileName = file,
                                      .remark = QStringLiteral("產檔成功")});
  }
};

// The written-row of the first invoice cannot be inserted: its mark is undone, its file
// removed, "新增log失敗" kept; the walk goes on, and the next run exports it.
TEST_F(ExportChanges, AFailedWrittenRowUndoesTheMarkAndRemovesTheFile) {
  addInvoices(2);
  m_failWhen = [](const QString& sql) {
    return sql.contains(QLatin1String("insert into s_invuplog")) &&
           sql.contains(QLatin1String("'AB00000001'"));
  };
  exportInvoices(m_app, QStringLiteral("INVC0401"));
  EXPECT_EQ(srcFiles(QStringLiteral("C0401")), QStringList(written(2)));
  EXPECT_EQ(count(QStringLiteral("select count(*) from P_INVDTL where crtXml is null and "
                                 "invno='AB00000001'")),
            1);
  EXPECT_EQ(due(), 1);
  EXPECT_EQ(documentLog(), QStringList(QStringLiteral("001|AB00000001|7|新增log失敗")));
  EXPECT_EQ(invoiceLog().size(), 1);

  m_failWhen = nullptr;
  m_localNow = m_localNow.addSecs(1);
  exportInvoices(m_app, QStringLiteral("INVC0401"));
  EXPECT_EQ(srcFiles(QStringLiteral("C0401")),
            QStringList({written(1, QStringLiteral("0203140510")), written(2)}));
  EXPECT_EQ(due(), 0);
}

// The same with a real refusal of the database: the log table is gone, every record is
// rolled back and reported, nothing is left in SRC.
TEST_F(ExportChanges, ARefusedLogTableLeavesEveryRecordDue) {
  addInvoices(2);
  m_app.local.execute(QStringLiteral("drop table s_invuplog"));
  exportInvoices(m_app, QStringLiteral("INVC0401"));
  EXPECT_TRUE(srcFiles(QStringLiteral("C0401")).isEmpty());
  EXPECT_EQ(due(), 2);
  EXPECT_EQ(documentLog(), QStringList({QStringLiteral("001|AB00000001|7|新增log失敗"),
                                        QStringLiteral("001|AB00000002|7|新增log失敗")}));
}

// A refused mark: no written-row, no file, the type's error row, and the walk goes on.
TEST_F(ExportChanges, AFailedMarkLeavesNoWrittenRowAndNoFile) {
  addInvoices(2);
  m_fx.addAllowance({.retno = QStringLiteral("SB0001"),
                     .salno = QStringLiteral("SA0001"),
                     .invno = QStringLiteral("AB00000001")});
  m_fx.addAllowanceLine({.retno = QStringLiteral("SB0001"),
                         .salno = QStringLiteral("SA0001"),
                         .invno = QStringLiteral("AB00000001")});
  m_failWhen = [](const QString& sql) {
    return sql.startsWith(QLatin1String("update p_invdtl")) &&
           sql.contains(QLatin1String("'AB00000001'"));
  };
  exportInvoices(m_app, QStringLiteral("INVC0401"));
  EXPECT_EQ(srcFiles(QStringLiteral("C0401")), QStringList(written(2)));
  EXPECT_EQ(documentLog(), QStringList(QStringLiteral("001|Error|9|C0401產檔錯誤")));
  EXPECT_EQ(invoiceLog().size(), 1);
  EXPECT_EQ(due(), 1);

  // An allowance's mark on m_retsh alike.
  m_failWhen = [](const QString& sql) { return sql.startsWith(QLatin1String("update m_retsh")); };
  m_app.local.execute(QStringLiteral("update P_INVDTL set crtXml=getdate()"));
  exportAllowances(m_app, QStringLiteral("INVD0401"));
  EXPECT_TRUE(srcFiles(QStringLiteral("D0401")).isEmpty());
  EXPECT_EQ(documentLog().value(documentLog().size() - 1),
            QStringLiteral("001|Error|9|D0401產檔錯誤"));
  EXPECT_EQ(count(QStringLiteral("select count(*) from m_retsh where crtxml is null")), 1);
  EXPECT_EQ(invoiceLog().size(), 1);
}

struct BadName {
  const char* label;
  QString seller;
  QString invno;
};

// Values that would leave SRC or make a name the upload cannot take apart: the record is
// refused with "檔名不合法" and stays due; nothing is written anywhere; the good invoice
// beside it goes out.
TEST_F(ExportChanges, ValuesThatCannotBeAFileNameAreRefused) {
  const BadName cases[] = {
      {"slash in the invoice number", QStringLiteral("12345675"), QStringLiteral("../../x")},
      {"backslash", QStringLiteral("12345675"), QStringLiteral("AB\\123")},
      {"underscore", QStringLiteral("12345675"), QStringLiteral("AB_1234")},
      {"dots", QStringLiteral("12345675"), QStringLiteral("AB..12")},
      {"colon", QStringLiteral("12345675"), QStringLiteral("C:AB1234")},
      {"control character inside", QStringLiteral("12345675"),
       QStringLiteral("AB\x01"
                      "1234")},
      {"asterisk", QStringLiteral("12345675"), QStringLiteral("AB*1234")},
      {"seller with slash", QStringLiteral("../123"), QStringLiteral("AB12345678")},
      {"seller with underscore", QStringLiteral("1234_678"), QStringLiteral("AB12345678")},
      {"seller with pipe", QStringLiteral("12|45678"), QStringLiteral("AB12345678")},
      {"seller with quote", QStringLiteral("12\"45<>?"), QStringLiteral("AB12345678")},
  };
  m_fx.addItem();
  m_fx.addSale();
  m_fx.addSaleLine();
  const QString good = QStringLiteral("12345675_AB00000009_0203140509.xml");
  for (const BadName& c : cases) {
    SCOPED_TRACE(c.label);
    for (const char* table : {"p_store", "P_INVDTL", "s_invuplog"}) {
      m_app.local.execute(QStringLiteral("delete ") + QLatin1String(table));
    }
    QFile::remove(QDir(m_app.settings.eInvPath).filePath(QStringLiteral("C0401/SRC/") + good));
    m_fx.addStore({.bizno = c.seller});
    m_fx.addStore({.stno = QStringLiteral("002")});
    m_fx.addInvoice({.invno = c.invno});
    m_fx.addInvoice(
        {.serial = 2, .invno = QStringLiteral("AB00000009"), .invstno = QStringLiteral("002")});
    exportInvoices(m_app, QStringLiteral("INVC0401"));
    EXPECT_EQ(tree(),
              QStringList({QStringLiteral("C0401/"), QStringLiteral("C0401/BAK/"),
                           QStringLiteral("C0401/SRC/"), QStringLiteral("C0401/SRC/") + good}));
    EXPECT_EQ(QDir(m_dir.path())
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                  .filter(QStringLiteral(".xml")),
              QStringList());
    EXPECT_EQ(invoiceLog().value(0),
              QStringLiteral("001|Verify|%1|C0401||2|檔名不合法").arg(c.invno));
    EXPECT_EQ(invoiceLog().size(), 2);
    EXPECT_EQ(due(), 1);
  }
  EXPECT_TRUE(documentLog().isEmpty());
}

// Two allowances of one invoice in the same second, and a file of that name already
// waiting from before (written and logged, not yet uploaded): no file is replaced; each new
// one takes the next free second.
TEST_F(ExportChanges, AFileNeverReplacesAnotherOfTheSameSecond) {
  m_fx.addIssuedInvoice();
  m_app.local.execute(QStringLiteral("update P_INVDTL set crtXml=getdate()"));
  for (const char* retno : {"SB0001", "SB0002"}) {
    m_fx.addAllowance({.retno = QLatin1String(retno)});
    m_fx.addAllowanceLine({.retno = QLatin1String(retno)});
  }
  ASSERT_TRUE(QDir(m_app.settings.eInvPath).mkpath(QStringLiteral("D0401/SRC")));
  QFile waiting(
      QDir(m_app.settings.eInvPath).filePath(QStringLiteral("D0401/SRC/") + written(12345678)));
  ASSERT_TRUE(waiting.open(QIODevice::WriteOnly));
  waiting.write("earlier");
  waiting.close();
  confirm(QStringLiteral("D0401"), written(12345678));
  exportAllowances(m_app, QStringLiteral("INVD0401"));
  const QStringList names = {QStringLiteral("12345675_AB12345678_0203140509.xml"),
                             QStringLiteral("12345675_AB12345678_0203140510.xml"),
                             QStringLiteral("12345675_AB12345678_0203140511.xml")};
  EXPECT_EQ(srcFiles(QStringLiteral("D0401")), names);
  EXPECT_EQ(fileBytes(QStringLiteral("D0401"), names[0]), QByteArray("earlier"));
  EXPECT_TRUE(fileBytes(QStringLiteral("D0401"), names[1]).contains("<AllowanceNumber>SB0001<"));
  EXPECT_TRUE(fileBytes(QStringLiteral("D0401"), names[2]).contains("<AllowanceNumber>SB0002<"));
  const QStringList log = invoiceLog();
  ASSERT_EQ(log.size(), 3);
  EXPECT_TRUE(log[1].contains(names[1]));
  EXPECT_TRUE(log[2].contains(names[2]));
}

// At the last second of the year the next free name is the first second of January: the
// stamp keeps its ten digits.
TEST_F(ExportChanges, TheNextFreeSecondMayBeInTheNextYear) {
  m_fx.addIssuedInvoice();
  m_localNow = QDateTime(QDate(2017, 12, 31), QTime(23, 59, 59));
  ASSERT_TRUE(QDir(m_app.settings.eInvPath).mkpath(QStringLiteral("C0401/SRC")));
  QFile taken(QDir(m_app.settings.eInvPath)
                  .filePath(QStringLiteral("C0401/SRC/") +
                            written(12345678, QStringLiteral("1231235959"))));
  ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
  taken.close();
  confirm(QStringLiteral("C0401"), written(12345678, QStringLiteral("1231235959")));
  exportInvoices(m_app, QStringLiteral("INVC0401"));
  EXPECT_EQ(srcFiles(QStringLiteral("C0401")),
            QStringList({written(12345678, QStringLiteral("0101000000")),
                         written(12345678, QStringLiteral("1231235959"))}));
}

struct MissingDate {
  const char* task;
  void (*routine)(state::AppState&, const QString&);
  const char* type;
  void (*setUp)(fixtures::PosFixture& fx);
};

// A date the message needs is NULL: that record is refused with "日期空白" at every run and
// stays due; nothing is written for it.
TEST_F(ExportChanges, AMissingDateRefusesOnlyItsRecord) {
  using fixtures::PosFixture;
  const MissingDate cases[] = {
      {"INVC0401", exportInvoices, "C0401",
       [](PosFixture& fx) { fx.addInvoice({.invdt = QVariant()}); }},
      {"INVC0501", exportCancellations, "C0501",
       [](PosFixture& fx) {  // a cancelled invoice without its cancelled-slip header
         fx.addInvoice({.void_ = true});
       }},
      {"INVC0701", exportVoids, "C0701",
       [](PosFixture& fx) {
         fx.addInvoice({.saldt = QVariant(), .ReupDT = fixtures::fixtureTime()});
       }},
      {"INVD0401", exportAllowances, "D0401",
       [](PosFixture& fx) {
         fx.addInvoice({.crtXml = fixtures::fixtureTime()});
         fx.addAllowance({.retdt = QVariant()});
         fx.addAllowanceLine();
       }},
      {"INVD0501", exportAllowanceCancellations, "D0501",
       [](PosFixture& fx) {
         fx.addInvoice({.crtXml = fixtures::fixtureTime()});
         fx.addAllowance({.iscal = true, .crtxml = fixtures::fixtureTime()});
       }},
  };
  m_fx.addBasics();
  m_fx.addSale();
  m_fx.addSaleLine();
  for (const MissingDate& c : cases) {
    SCOPED_TRACE(c.task);
    for (const char* table : {"P_INVDTL", "m_retsh", "m_retsd", "s_invuplog"}) {
      m_app.local.execute(QStringLiteral("delete ") + QLatin1String(table));
    }
    c.setUp(m_fx);
    c.routine(m_app, QLatin1String(c.task));
    c.routine(m_app, QLatin1String(c.task));
    const QString refused =
        QStringLiteral("001|Verify|AB12345678|%1||2|日期空白").arg(QLatin1String(c.type));
    EXPECT_EQ(invoiceLog(), QStringList({refused, refused}));
    EXPECT_TRUE(srcFiles(QLatin1String(c.type)).isEmpty());
  }
  EXPECT_TRUE(documentLog().isEmpty());
}

TEST_F(ExportChanges, TheWalkGoesOnAfterARecordWithoutItsDate) {
  addInvoices(2);
  m_app.local.execute(QStringLiteral("update P_INVDTL set invdt=null where invno='AB00000001'"));
  exportInvoices(m_app, QStringLiteral("INVC0401"));
  EXPECT_EQ(srcFiles(QStringLiteral("C0401")), QStringList(written(2)));
  EXPECT_EQ(invoiceLog().value(0), QStringLiteral("001|Verify|AB00000001|C0401||2|日期空白"));
  EXPECT_EQ(due(), 1);
  EXPECT_TRUE(documentLog().isEmpty());
}

}  // namespace
}  // namespace dt::einvoice::test
