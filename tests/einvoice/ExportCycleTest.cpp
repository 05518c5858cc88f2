#include "einvoice/ExportFixture.h"
#include "einvoice/MessageExports.h"
#include "support/XmlSchemaValidator.h"

// The status columns across the exports: issue, cancellation and void of one invoice, and
// the allowances that wait for their invoice's issue message.
namespace dt::einvoice::test {
namespace {

class ExportCycle : public ExportTest {
 protected:
  // The files that appeared since the last call ("C0401/SRC/name"), each checked against
  // the schema of its message.
  QStringList newFiles() {
    QStringList now = tree().filter(QStringLiteral(".xml"));
    QStringList fresh;
    for (const QString& f : now) {
      if (m_seen.contains(f)) continue;
      fresh << f;
      const QString schema = QStringLiteral(DT_MIG31_DIR "/%1.xsd").arg(f.section('/', 0, 0));
      const auto valid = dt::test::XmlSchemaValidator::validateFile(
          schema, QDir(m_app.settings.eInvPath).filePath(f));
      EXPECT_TRUE(valid.ok) << f.toStdString() << ": " << valid.messages.toStdString();
    }
    m_seen = now;
    return fresh;
  }
  QString invoiceState() {
    db::Rowset r = rows(QStringLiteral("select crtXml, crtXml2, ReupDT from P_INVDTL"));
    QString s;
    for (const char* c : {"crtXml", "crtXml2", "ReupDT"}) {
      s += r.isNull(QLatin1String(c)) ? QLatin1Char('-') : QLatin1Char('x');
    }
    return s;
  }
  void later(int seconds) { m_localNow = m_localNow.addSecs(seconds); }

  QStringList m_seen;
};

// A voided invoice is issued again: C0401, then C0701 (after a void request), then C0401
// again into a file with a new time stamp; the log numbers the three rows of the invoice.
TEST_F(ExportCycle, AVoidedInvoiceIsIssuedAgain) {
  m_fx.addIssuedInvoice();
  exportInvoices(m_app, QStringLiteral("INVC0401"));
  EXPECT_EQ(newFiles(),
            QStringList(QStringLiteral("C0401/SRC/12345675_AB12345678_0203140509.xml")));
  m_app.local.execute(QStringLiteral("update P_INVDTL set ReupDT=getdate()"));
  later(60);
  exportVoids(m_app, QStringLiteral("INVC0701"));
  EXPECT_EQ(newFiles(),
            QStringList(QStringLiteral("C0701/SRC/12345675_AB12345678_0203140609.xml")));
  EXPECT_EQ(invoiceState(), QStringLiteral("---"));
  later(60);
  exportInvoices(m_app, QStringLiteral("INVC0401"));
  EXPECT_EQ(newFiles(),
            QStringList(QStringLiteral("C0401/SRC/12345675_AB12345678_0203140709.xml")));
  EXPECT_EQ(invoiceState(), QStringLiteral("x--"));
  db::Rowset r = rows(QStringLiteral("select serial, ssts from s_invuplog order by serial"));
  QStringList log;
  for (; !r.eof(); r.next())
    log << r.text(QStringLiteral("serial")) + r.text(QStringLiteral("ssts"));
  EXPECT_EQ(log, QStringList({QStringLiteral("1C0401"), QStringLiteral("2C0701"),
                              QStringLiteral("3C0401")}));
}

// A cancelled invoice is due for C0501 and C0401 in either order; a void clears both marks
// and both messages go out again; a second void request repeats the cycle.
TEST_F(ExportCycle, CancellationIssueAndVoidCycle) {
  m_fx.addIssuedInvoice();
  m_fx.addCancellation();
  m_fx.addCancelledLine();  // a cancelled sale's lines are in p_salded; C0401 reads them there
  m_app.local.execute(QStringLiteral("delete p_salstd"));
  m_app.local.execute(QStringLiteral("update P_INVDTL set void=1"));
  exportCancellations(m_app, QStringLiteral("INVC0501"));  // before its C0401
  EXPECT_EQ(invoiceState(), QStringLiteral("-x-"));
  exportInvoices(m_app, QStringLiteral("INVC0401"));
  EXPECT_EQ(invoiceState(), QStringLiteral("xx-"));
  EXPECT_EQ(newFiles().size(), 2);
  for (int round = 1; round <= 2; ++round) {
    m_app.local.execute(QStringLiteral("update P_INVDTL set ReupDT=getdate()"));
    later(1);
    exportVoids(m_app, QStringLiteral("INVC0701"));
    EXPECT_EQ(invoiceState(), QStringLiteral("---"));
    later(1);
    exportInvoices(m_app, QStringLiteral("INVC0401"));
    exportCancellations(m_app, QStringLiteral("INVC0501"));
    EXPECT_EQ(invoiceState(), QStringLiteral("xx-"));
    const QStringList fresh = newFiles();
    EXPECT_EQ(fresh.size(), 3) << fresh.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(fresh.filter(QStringLiteral("C0701/")).size(), 1);
  }
  EXPECT_EQ(srcFiles(QStringLiteral("C0701")).size(), 2);
  EXPECT_EQ(count(QStringLiteral("select count(*) from s_invuplog where sts2='1'")), 8);
}

// An allowance waits for the issue message of its invoice; its file bears the invoice
// number, not the allowance number. An invoice without a random number is never allowed.
TEST_F(ExportCycle, AnAllowanceWaitsForItsInvoicesIssue) {
  m_fx.addIssuedInvoice();
  m_fx.addAllowance({.retno = QStringLiteral("SB1234")});
  m_fx.addAllowanceLine({.retno = QStringLiteral("SB1234")});
  m_fx.addSale({.salno = QStringLiteral("SA0002")});
  m_fx.addInvoice({.salno = QStringLiteral("SA0002"),
                   .invno = QStringLiteral("AB00000002"),
                   .RADM = QStringLiteral(""),
                   .crtXml = fixtures::fixtureTime()});
  m_fx.addAllowance({.retno = QStringLiteral("SB0002"),
                     .salno = QStringLiteral("SA0002"),
                     .invno = QStringLiteral("AB00000002")});
  m_fx.addAllowanceLine({.retno = QStringLiteral("SB0002"),
                         .salno = QStringLiteral("SA0002"),
                         .invno = QStringLiteral("AB00000002")});
  exportAllowances(m_app, QStringLiteral("INVD0401"));
  EXPECT_TRUE(newFiles().isEmpty());
  exportInvoices(m_app, QStringLiteral("INVC0401"));
  newFiles();
  later(1);
  exportAllowances(m_app, QStringLiteral("INVD0401"));
  EXPECT_EQ(newFiles(),
            QStringList(QStringLiteral("D0401/SRC/12345675_AB12345678_0203140510.xml")));
  EXPECT_EQ(count(QStringLiteral("select count(*) from m_retsh where crtxml is null")), 1);
  EXPECT_TRUE(invoiceLog()
                  .value(invoiceLog().size() - 1)
                  .startsWith(QStringLiteral("001|SA0001|AB12345678|D0401|")));
}

// A cancellation recorded before the allowance's D0401 does not stop the D0401; the D0501
// follows at the first run after it.
TEST_F(ExportCycle, AnAllowanceCancellationFollowsItsAllowance) {
  m_fx.addIssuedInvoice();
  m_app.local.execute(QStringLiteral("update P_INVDTL set crtXml=getdate()"));
  m_fx.addAllowance({.iscal = true, .caldt = fixtures::fixtureTime(5, 8, 0, 0)});
  m_fx.addAllowanceLine();
  exportAllowanceCancellations(m_app, QStringLiteral("INVD0501"));
  EXPECT_TRUE(newFiles().isEmpty());
  exportAllowances(m_app, QStringLiteral("INVD0401"));
  EXPECT_EQ(newFiles().filter(QStringLiteral("D0401/SRC/")).size(), 1);
  later(1);
  exportAllowanceCancellations(m_app, QStringLiteral("INVD0501"));
  EXPECT_EQ(newFiles(),
            QStringList(QStringLiteral("D0501/SRC/12345675_AB12345678_0203140510.xml")));
  EXPECT_EQ(count(QStringLiteral("select count(*) from m_retsh where crtxml2 is not null")), 1);
  exportAllowanceCancellations(m_app, QStringLiteral("INVD0501"));
  EXPECT_TRUE(newFiles().isEmpty());
}

}  // namespace
}  // namespace dt::einvoice::test
