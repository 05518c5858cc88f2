#include "einvoice/ExportFixture.h"
#include "einvoice/MessageExports.h"
#include "support/ScopedEnv.h"

// Every document is checked before its file is made: what the schema or a certain rule
// refuses is not written and stays due; a warning is written and logged, or refused under
// eCheck=block.
namespace dt::einvoice {
namespace {

using ExportCheck = test::ExportTest;

struct CheckCase {
  const char* label;
  const char* version;  // eMIG
  const char* mode;     // eCheck
  fixtures::InvoiceRow invoice;
  bool written;
  const char* reportStart;  // the document-log remark starts so; empty: no row
};

QString typeOf(const char* version) {
  return QLatin1String(version) == QLatin1String("4.1") ? QStringLiteral("F0401")
                                                        : QStringLiteral("C0401");
}

TEST_F(ExportCheck, EachInvoiceIsWrittenWarnedOrRefusedAsItsChecksSay) {
  const CheckCase cases[] = {
      {"valid", "3.1", "warn", {}, true, ""},
      {"valid 4.1", "4.1", "warn", {}, true, ""},
      // The schema refuses a random number of letters other than AAAA.
      {"schema fault",
       "3.1",
       "warn",
       {.RADM = QStringLiteral("12X4")},
       false,
       "%1 AB12345678 RandomNumber [facet 'pattern']"},
      {"schema fault 4.1",
       "4.1",
       "warn",
       {.RADM = QStringLiteral("12X4")},
       false,
       "%1 AB12345678 RandomNumber [facet 'pattern']"},
      {"a printed invoice with a carrier warns",
       "3.1",
       "warn",
       {.CaType = QStringLiteral("3J0002"), .CaID1 = QStringLiteral("/ABC1234")},
       true,
       "警告 %1 AB12345678 CarrierType "},
      {"and is refused under block",
       "4.1",
       "block",
       {.CaType = QStringLiteral("3J0002"), .CaID1 = QStringLiteral("/ABC1234")},
       false,
       "%1 AB12345678 CarrierType "},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.label);
    for (const char* table : {"P_INVDTL", "p_salsth", "p_salstd", "s_invuplog", "s_dtlog3",
                              "p_store", "p_items", "m_sysusr"}) {
      m_app.local.execute(QStringLiteral("delete ") + QLatin1String(table));
    }
    QDir(m_app.settings.eInvPath).removeRecursively();
    QDir().mkpath(m_app.settings.eInvPath);
    m_app.settings.eMIG = QLatin1String(c.version);
    m_app.settings.eCheck = QLatin1String(c.mode);
    m_fx.addBasics();
    m_fx.addSale();
    m_fx.addSaleLine();
    m_fx.addInvoice(c.invoice);
    exportInvoices(m_app, QStringLiteral("INVC0401"));
    const QString type = typeOf(c.version);
    EXPECT_EQ(srcFiles(type).size(), c.written ? 1 : 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from P_INVDTL where crtXml is null")),
              c.written ? 0 : 1);
    const QStringList log = invoiceLog();
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].endsWith(QStringLiteral("|2|資料不合法")), !c.written) << log[0].toStdString();
    const QStringList reported = documentLog();
    if (*c.reportStart == 0) {
      EXPECT_TRUE(reported.isEmpty()) << reported.join('\n').toStdString();
      continue;
    }
    // The schema's fault comes first, then the rules the same value breaks. A warning is
    // no failure of the run: it has its own code.
    ASSERT_FALSE(reported.isEmpty());
    const QString head = QStringLiteral("001|AB12345678|%1|").arg(c.written ? '6' : '9');
    EXPECT_TRUE(reported[0].startsWith(head + QString::fromUtf8(c.reportStart).arg(type)))
        << reported[0].toStdString();
    for (const QString& row : reported) EXPECT_LE(row.size() - head.size(), 60);
  }
}

// Without its schema nothing is written unchecked: the run ends with a row naming the
// missing schema and every record stays due.
TEST_F(ExportCheck, WithoutTheSchemasNothingIsWritten) {
  const ::dt::test::ScopedEnv noSchemas("DT_SCHEMA_DIR",
                                        m_dir.filePath(QStringLiteral("none")).toUtf8());
  m_fx.addIssuedInvoice();
  exportInvoices(m_app, QStringLiteral("INVC0401"));
  EXPECT_TRUE(tree().isEmpty()) << tree().join('\n').toStdString();
  EXPECT_EQ(count(QStringLiteral("select count(*) from P_INVDTL where crtXml is null")), 1);
  EXPECT_TRUE(invoiceLog().isEmpty());
  EXPECT_EQ(documentLog(), QStringList(QStringLiteral("001|Error|9|找不到C0401結構描述檔")));
}

}  // namespace
}  // namespace dt::einvoice
