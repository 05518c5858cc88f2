#include "einvoice/DueRecords.h"
#include "einvoice/ExportFixture.h"
#include "einvoice/MessageExports.h"

#include <QFile>

// The export reads only the keys of its due records first and each record again when its
// turn comes: a record changed meanwhile goes out as it is then, and one that another
// exporter took meanwhile is passed over without a file or a log row.
namespace dt::einvoice::test {
namespace {

class ExportWalk : public ExportTest {
 protected:
  void SetUp() override {
    ExportTest::SetUp();
    m_fx.addBasics();
    m_app.checkInvoiceKeys = false;  // the keys of these numbers are not what this is about
  }
  void addInvoiceOf(const QString& salno, const QString& invno) {
    m_fx.addSale({.salno = salno});
    m_fx.addSaleLine({.salno = salno});
    m_fx.addInvoice({.salno = salno, .invno = invno});
  }
  // Runs `change` once, during the turn of the record whose lines were just read for `salno`.
  void atTurnOf(const QString& salno, std::function<void()> change) {
    m_onPump = [this, salno, change, done = false]() mutable {
      if (done || m_sent.isEmpty() || !m_sent.last().contains(QLatin1Char('\'') + salno)) return;
      done = true;
      change();
    };
  }
  QByteArray fileText(const QString& name) {
    QFile f(QDir(m_app.settings.eInvPath).filePath(QStringLiteral("C0401/SRC/") + name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

// The second slip's number carries an apostrophe: its record is read again through the
// quoting helper. Its random number changes while the first record is written.
TEST_F(ExportWalk, ARecordGoesOutAsItIsWhenItsTurnComes) {
  addInvoiceOf(QStringLiteral("SA0001"), QStringLiteral("AB00000001"));
  addInvoiceOf(QStringLiteral("SA'0002"), QStringLiteral("AB00000002"));
  atTurnOf(QStringLiteral("SA0001"), [this] {
    m_app.local.execute(QStringLiteral("update P_INVDTL set RADM='9876' where invno='AB00000002'"));
  });
  exportInvoices(m_app, QStringLiteral("INVC0401"));
  const QStringList files = srcFiles(QStringLiteral("C0401"));
  ASSERT_EQ(files.size(), 2);
  EXPECT_TRUE(fileText(files.at(1)).contains("<RandomNumber>9876</RandomNumber>"));
  EXPECT_TRUE(fileText(files.at(0)).contains("<RandomNumber>1234</RandomNumber>"));
  EXPECT_EQ(invoiceLog().size(), 2);
  EXPECT_TRUE(documentLog().isEmpty());
}

TEST_F(ExportWalk, ARecordAnotherExporterTookBeforeItsTurnIsPassedOver) {
  addInvoiceOf(QStringLiteral("SA0001"), QStringLiteral("AB00000001"));
  addInvoiceOf(QStringLiteral("SA0002"), QStringLiteral("AB00000002"));
  db::Connection other(fixtures::embeddedSettings(m_dir.filePath(QStringLiteral("pos.db"))));
  other.open();
  atTurnOf(QStringLiteral("SA0001"), [&] {
    other.execute(QStringLiteral("update P_INVDTL set crtXml=getdate() where invno='AB00000002'"));
  });
  exportInvoices(m_app, QStringLiteral("INVC0401"));
  const QStringList files = srcFiles(QStringLiteral("C0401"));
  ASSERT_EQ(files.size(), 1);
  EXPECT_TRUE(files.at(0).contains(QLatin1String("_AB00000001_")));
  EXPECT_EQ(invoiceLog().size(), 1);
  EXPECT_TRUE(documentLog().isEmpty());  // no mark failed: nothing was written of it
}

// What is kept of each due record survives as read: null apart from empty, apostrophes,
// control characters and Chinese text.
TEST(DueKeys, KeepsEveryValueAsRead) {
  const QVariantList rows[] = {
      {QStringLiteral("001"), QStringLiteral("SA'01"), QStringLiteral("AB00000001")},
      {QVariant(), QStringLiteral(""), QStringLiteral(" 門市\t\r")},
      {QStringLiteral(""), QVariant(), QVariant()},
  };
  DueKeys keys(3);
  for (const QVariantList& row : rows) keys.append(row);
  ASSERT_EQ(keys.count(), 3);
  for (int i = 0; i < 3; ++i) {
    const QVariantList kept = keys.values(i);
    ASSERT_EQ(kept.size(), 3);
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(kept.at(c).isNull(), rows[i].at(c).isNull()) << i << c;
      EXPECT_EQ(kept.at(c).toString(), rows[i].at(c).toString()) << i << c;
    }
  }
}

}  // namespace
}  // namespace dt::einvoice::test
