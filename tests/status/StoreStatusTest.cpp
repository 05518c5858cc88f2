// The status read from a store's database and message folders at a faked moment: the counts
// per type, the oldest item and the state with its reasons.
#include "fixtures/PosFixture.h"
#include "schema/ProgramTables.h"
#include "status/StoreStatusReader.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using dt::einvoice::MigVersion;
using dt::fixtures::fixtureTime;
using dt::status::StoreState;

class StoreStatusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_db.setSettings(dt::fixtures::embeddedSettings(m_dir.filePath(QStringLiteral("pos.db"))));
    m_db.open();
    m_fx.createTables();
    dt::schema::createOrUpgradeTables(m_db);
    m_fx.addBasics();
    m_sources = {QStringLiteral("001"), m_dir.filePath(QStringLiteral("einv")), MigVersion::V41, 0};
  }

  dt::status::StoreStatus read(const QDateTime& now) {
    return dt::status::readStoreStatus(m_db, m_sources, now);
  }

  const dt::status::TypeStatus& type(const dt::status::StoreStatus& s, const QString& name) {
    for (const auto& t : s.types) {
      if (t.type == name) return t;
    }
    ADD_FAILURE() << "no type " << name.toStdString();
    return s.types.front();
  }

  // A sale with its invoice, issued at `issued`; a business buyer when `bizno` is given.
  void addInvoice(const QString& salno, const QString& invno, const QDateTime& issued,
                  const QVariant& bizno = {}, const QVariant& crtXml = {}) {
    m_fx.addSale({.salno = salno, .saltm = issued, .bizno = bizno, .invno = invno});
    m_fx.addInvoice(
        {.salno = salno, .invno = invno, .saldt = issued, .invdt = issued, .crtXml = crtXml});
  }

  void logRow(const QString& invno, int serial, const QString& salno, const QString& sts2,
              const QDateTime& entdt, const QString& filnm = QString(),
              const QString& ssts = QStringLiteral("F0401")) {
    m_fx.insert(QStringLiteral("s_invuplog"), {{QStringLiteral("stno"), QStringLiteral("001")},
                                               {QStringLiteral("serial"), serial},
                                               {QStringLiteral("invno"), invno},
                                               {QStringLiteral("salno"), salno},
                                               {QStringLiteral("ssts"), ssts},
                                               {QStringLiteral("filnm"), filnm},
                                               {QStringLiteral("sts2"), sts2},
                                               {QStringLiteral("entdt"), entdt}});
  }

  void ftpFailure(const QDateTime& when) {
    m_fx.insert(QStringLiteral("s_dtlog3"),
                {{QStringLiteral("stno"), QStringLiteral("001")},
                 {QStringLiteral("sheet"), QStringLiteral("Error")},
                 {QStringLiteral("dir"), QStringLiteral("9")},
                 {QStringLiteral("trndt"), when},
                 {QStringLiteral("remark"), QStringLiteral("FTP連線失敗: refused")}});
  }

  void writeSrcFile(const QString& name, const QString& type = QStringLiteral("F0401")) {
    const QString dir = m_sources.eInvPath + QLatin1Char('/') + type + QStringLiteral("/SRC");
    ASSERT_TRUE(QDir().mkpath(dir));
    QFile f(dir + QLatin1Char('/') + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }

  QTemporaryDir m_dir;
  dt::db::Connection m_db;
  dt::fixtures::PosFixture m_fx{m_db};
  dt::status::StatusSources m_sources;
};

TEST_F(StoreStatusTest, TheStateFollowsTheOldestItemsDeadline) {
  // Issued Friday 2017-02-03 10:00: a consumer's deadline is Sunday 23:59:59, a business's
  // the next Friday 23:59:59.
  const struct {
    const char* name;
    QVariant bizno;
    QDateTime now;
    StoreState state;
  } cases[] = {
      {"consumer, day 1", {}, fixtureTime(4, 12), StoreState::Ok},
      {"consumer, a day and a second before", {}, fixtureTime(4, 23, 59, 58), StoreState::Ok},
      {"consumer, under a day left", {}, fixtureTime(5, 0, 0, 0), StoreState::Warning},
      {"consumer, at the deadline", {}, fixtureTime(5, 23, 59, 59), StoreState::Warning},
      {"consumer, Monday after the weekend", {}, fixtureTime(6, 0, 0, 0), StoreState::Late},
      {"business, Monday", QStringLiteral("12345678"), fixtureTime(6, 0), StoreState::Ok},
      {"business, day 7", QStringLiteral("12345678"), fixtureTime(10, 8), StoreState::Warning},
      {"business, day 8", QStringLiteral("12345678"), fixtureTime(11, 0), StoreState::Late},
  };
  for (const auto& c : cases) {
    m_db.execute(QStringLiteral("delete from P_INVDTL"));
    m_db.execute(QStringLiteral("delete from p_salsth"));
    addInvoice(QStringLiteral("SA0001"), QStringLiteral("AB12345678"), fixtureTime(), c.bizno);
    const auto s = read(c.now);
    EXPECT_EQ(s.state, c.state) << c.name << ": " << s.reasons.join(';').toStdString();
    const auto& f = type(s, QStringLiteral("F0401"));
    ASSERT_TRUE(f.oldest) << c.name;
    EXPECT_EQ(f.oldest->invoice, QStringLiteral("AB12345678")) << c.name;
  }
}

TEST_F(StoreStatusTest, TheOldestItemIsTheOneWhoseDeadlineComesFirst) {
  // The business invoice is older, but the consumer one is due sooner.
  addInvoice(QStringLiteral("SA0001"), QStringLiteral("AB00000001"), fixtureTime(1, 9),
             QStringLiteral("12345678"));
  addInvoice(QStringLiteral("SA0002"), QStringLiteral("AB00000002"), fixtureTime(3, 9));
  const auto s = read(fixtureTime(4, 12));
  const auto& f = type(s, QStringLiteral("F0401"));
  ASSERT_TRUE(f.oldest);
  EXPECT_EQ(f.oldest->invoice, QStringLiteral("AB00000002"));
  EXPECT_EQ(f.oldest->buyer, dt::status::BuyerKind::Consumer);
  EXPECT_EQ(f.oldest->deadline, fixtureTime(5, 23, 59, 59));
  EXPECT_NEAR(f.oldest->hoursLeft, 36.0 - 1.0 / 3600, 1e-9);
  EXPECT_EQ(f.due, 2);
}

TEST_F(StoreStatusTest, CountsRefusalsWaitingFilesAndUploads) {
  const QDateTime now = fixtureTime(4, 12);
  addInvoice(QStringLiteral("SA0001"), QStringLiteral("AB00000001"), fixtureTime());
  addInvoice(QStringLiteral("SA0002"), QStringLiteral("AB00000002"), fixtureTime());
  addInvoice(QStringLiteral("SA0003"), QStringLiteral("AB00000003"), fixtureTime(2, 8), {},
             fixtureTime(2, 9));
  // AB00000001 was refused and still is; AB00000002 was refused and then written anew.
  logRow(QStringLiteral("AB00000001"), 1, QStringLiteral("Verify"), QStringLiteral("2"), now);
  logRow(QStringLiteral("AB00000002"), 1, QStringLiteral("Verify"), QStringLiteral("2"), now);
  logRow(QStringLiteral("AB00000002"), 2, QStringLiteral("Verify"), QStringLiteral("3"), now);
  // Two files wait; only one of them has its written-row.
  const QString confirmed = QStringLiteral("12345678_AB00000003_20170202090000.xml");
  writeSrcFile(confirmed);
  writeSrcFile(QStringLiteral("12345678_AB00000009_20170203090000.xml"));
  logRow(QStringLiteral("AB00000003"), 1, QStringLiteral("SA0003"), QStringLiteral("1"),
         fixtureTime(2, 9), confirmed);
  // Uploads: one today, one three days ago, one long ago, and a failed one today.
  logRow(QStringLiteral("AB00000010"), 1, QStringLiteral("upload"), QStringLiteral("1"), now);
  logRow(QStringLiteral("AB00000011"), 1, QStringLiteral("upload"), QStringLiteral("1"),
         fixtureTime(1, 12));
  logRow(QStringLiteral("AB00000012"), 1, QStringLiteral("upload"), QStringLiteral("1"),
         QDateTime(QDate(2017, 1, 20), QTime(12, 0)));
  logRow(QStringLiteral("AB00000013"), 1, QStringLiteral("up_error"), QStringLiteral("3"), now);

  const auto s = read(now);
  const auto& f = type(s, QStringLiteral("F0401"));
  EXPECT_EQ(f.due, 2);
  EXPECT_EQ(f.refused, 1);
  EXPECT_EQ(f.waiting, 1);
  EXPECT_EQ(f.written, 2);
  EXPECT_EQ(f.unconfirmed, 1);
  EXPECT_EQ(f.uploadedToday, 1);
  EXPECT_EQ(f.uploaded7Days, 2);
  // The written file of 2 February is older than the due invoices of the 3rd.
  ASSERT_TRUE(f.oldest);
  EXPECT_EQ(f.oldest->invoice, QStringLiteral("AB00000003"));
}

TEST_F(StoreStatusTest, AVoidedInvoiceIsDueAgainFromItsVoidNotFromItsDayOfIssue) {
  // Issued and sent on the 1st; on the 4th at 10:00 it is to be voided.
  m_fx.addSale({.salno = QStringLiteral("SA0001"), .saltm = fixtureTime(1, 9)});
  m_fx.addInvoice({.salno = QStringLiteral("SA0001"),
                   .invno = QStringLiteral("AB00000001"),
                   .saldt = fixtureTime(1, 9),
                   .invdt = fixtureTime(1, 9),
                   .crtXml = fixtureTime(1, 9, 5),
                   .ReupDT = fixtureTime(4, 10)});
  const auto requested = read(fixtureTime(4, 12));
  ASSERT_TRUE(type(requested, QStringLiteral("F0701")).oldest);
  EXPECT_EQ(type(requested, QStringLiteral("F0701")).oldest->date, fixtureTime(4, 10));
  EXPECT_EQ(type(requested, QStringLiteral("F0401")).due, 0);
  EXPECT_EQ(requested.state, StoreState::Ok);

  // The void is written at 10:30: its mark clears the invoice's marks, so the invoice is due
  // again, from the void on — not three days late.
  m_db.execute(QStringLiteral("update P_INVDTL set ReupDT=null, crtXml=null"));
  logRow(QStringLiteral("AB00000001"), 1, QStringLiteral("SA0001"), QStringLiteral("1"),
         fixtureTime(4, 10, 30), QStringLiteral("12345678_AB00000001_20170204103000.xml"),
         QStringLiteral("F0701"));
  writeSrcFile(QStringLiteral("12345678_AB00000001_20170204103000.xml"), QStringLiteral("F0701"));
  const auto voided = read(fixtureTime(4, 12));
  const auto& again = type(voided, QStringLiteral("F0401"));
  EXPECT_EQ(again.due, 1);
  ASSERT_TRUE(again.oldest);
  EXPECT_EQ(again.oldest->date, fixtureTime(4, 10, 30));
  EXPECT_EQ(voided.state, StoreState::Ok) << voided.reasons.join(';').toStdString();
  const auto& voidFile = type(voided, QStringLiteral("F0701"));
  EXPECT_EQ(voidFile.due, 0);
  EXPECT_EQ(voidFile.written, 1);
  ASSERT_TRUE(voidFile.oldest);
  EXPECT_EQ(voidFile.oldest->date, fixtureTime(4, 10, 30));
}

TEST_F(StoreStatusTest, WarnsOfRepeatedUploadFailuresAndOfMig31AfterItsEnd) {
  const QDateTime now = fixtureTime(4, 12);
  ftpFailure(fixtureTime(4, 9));
  ftpFailure(fixtureTime(4, 10));
  EXPECT_EQ(read(now).state, StoreState::Ok);
  ftpFailure(fixtureTime(4, 11));
  EXPECT_EQ(read(now).state, StoreState::Warning);
  // A run that finished after them ends the row of failures, and names the last error.
  m_fx.insert(QStringLiteral("s_dtlog"), {{QStringLiteral("stno"), QStringLiteral("001")},
                                          {QStringLiteral("item"), QStringLiteral("INVUPLOAD")},
                                          {QStringLiteral("trndt"), fixtureTime(4, 11)},
                                          {QStringLiteral("qty"), 4},
                                          {QStringLiteral("enddt"), fixtureTime(4, 11, 30)}});
  const auto after = read(now);
  EXPECT_EQ(after.state, StoreState::Ok);
  ASSERT_TRUE(after.lastUpload);
  EXPECT_EQ(after.lastUpload->sent, 4);
  EXPECT_EQ(after.lastUpload->error, QStringLiteral("FTP連線失敗: refused"));

  m_sources.version = MigVersion::V31;
  EXPECT_EQ(read(now).state, StoreState::Ok);
  const auto late31 = read(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
  EXPECT_EQ(late31.state, StoreState::Warning);
  EXPECT_EQ(late31.mig, QStringLiteral("3.1"));
  EXPECT_EQ(type(late31, QStringLiteral("C0401")).due, 0);
}

}  // namespace
