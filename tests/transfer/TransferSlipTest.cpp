// The sales slip transfer on two embedded databases: what reaches the head office, the
// request, the document log, the status texts and the clock.
#include "TransferFixture.h"
#include "clock/ServerClock.h"
#include "db/DbError.h"
#include "transfer/TransferSlip.h"

#include <optional>

namespace dt::transfer::test {
namespace {

const QString kReadRequest =
    QStringLiteral("select * from s_dtlog where stno='001' and item='R01'");
const QString kSending = QStringLiteral(" 資料傳送中....");

// The tables of a slip with the columns that order their rows.
const std::vector<std::pair<QString, QString>> kSlipTables = {
    {QStringLiteral("p_salsth"), QStringLiteral("stno,salno")},
    {QStringLiteral("p_salstd"), QStringLiteral("stno,salno,seq")},
    {QStringLiteral("p_salstd2"), QStringLiteral("stno,salno,seq")},
    {QStringLiteral("p_invdtl"), QStringLiteral("stno,salno,serial")},
    {QStringLiteral("p_paydtl"), QStringLiteral("stno,salno,seq")}};

class TransferSlipTest : public TransferTest {
 protected:
  // Slip SA0001, confirmed: three lines, one line of the second table, two invoice rows and
  // one payment.
  void addSlip() {
    m_local.addIssuedInvoice();
    m_local.addSaleLine({.seq = 2, .merno = QStringLiteral("B001"), .price = 250, .total = 250});
    m_local.addSaleLine({.seq = 3, .qty = 2, .total = 40, .remark = QStringLiteral("贈品")});
    m_local.addSaleLine2({.seq = 1, .remark = QStringLiteral("加購")});
    m_local.addInvoice({.serial = 2, .invno = QStringLiteral("AB12345679"), .amt = 250});
  }
  int remoteRows(const QString& table) {
    return count(m_app.remote, QStringLiteral("select count(*) from ") + table);
  }
  void expectSameRows(const QString& table, const QString& order) {
    EXPECT_EQ(dump(m_app.remote, table, order), dump(m_app.local, table, order))
        << table.toStdString();
  }
  // The statements sent to the head office that read rows (not the writes of the copies).
  QStringList remoteSelections() const {
    QStringList out;
    for (const QString& s : m_remoteSent) {
      if (s.startsWith(QLatin1String("select"))) out << s;
    }
    return out;
  }
};

TEST_F(TransferSlipTest, CopiesTheRequestedSlipAndDeletesTheRequest) {
  addSlip();
  m_local.addSale({.salno = QStringLiteral("SA0002")});  // another slip stays home
  m_local.addPayment({.salno = QStringLiteral("SA0002")});
  request(QStringLiteral("SA0001"));

  transferRequestedSlip(m_app, &m_clock);
  const QStringList selections = remoteSelections();

  EXPECT_EQ(remoteRows(QStringLiteral("p_salsth")), 1);
  EXPECT_EQ(remoteRows(QStringLiteral("p_salstd")), 3);
  EXPECT_EQ(remoteRows(QStringLiteral("p_salstd2")), 1);
  EXPECT_EQ(remoteRows(QStringLiteral("p_invdtl")), 2);
  EXPECT_EQ(remoteRows(QStringLiteral("p_paydtl")), 1);
  // Typed values: dates, decimals, bits and NULLs arrive as they are at home.
  m_app.local.execute(QStringLiteral("delete p_salsth where salno='SA0002'"));
  m_app.local.execute(QStringLiteral("delete p_paydtl where salno='SA0002'"));
  for (const auto& [table, order] : kSlipTables) expectSameRows(table, order);
  EXPECT_EQ(documentLog(), QStringList{QStringLiteral("001|SA0001|1|")});
  EXPECT_EQ(requests(), 0);
  EXPECT_EQ(m_status.activities,
            (QStringList{kSending, QStringLiteral("銷貨單　SA0001 資料傳送完成.... ")}));
  EXPECT_EQ(m_pumps, 8);  // once per copied row
  EXPECT_TRUE(m_op.messages.empty());
  EXPECT_EQ(
      selections,
      (QStringList{QStringLiteral("select getdate() as systime "),
                   QStringLiteral("select * from p_salsth where stno='001' and macid='01' and "
                                  "salno='SA0001'"),
                   QStringLiteral("select * from p_salstd where stno='001' and macid='01' and "
                                  "salno='SA0001' and seq='1'"),
                   QStringLiteral("select * from p_salstd where stno='001' and macid='01' and "
                                  "salno='SA0001' and seq='2'"),
                   QStringLiteral("select * from p_salstd where stno='001' and macid='01' and "
                                  "salno='SA0001' and seq='3'"),
                   QStringLiteral("select * from p_salstd2 where stno='001' and macid='01' and "
                                  "salno='SA0001' and seq='1'"),
                   QStringLiteral("select * from p_invdtl where stno='001' and salno='SA0001' and "
                                  "serial='1'"),
                   QStringLiteral("select * from p_invdtl where stno='001' and salno='SA0001' and "
                                  "serial='2'"),
                   QStringLiteral("select * from p_paydtl where stno='001' and salno='SA0001' and "
                                  "seq='1'")}));
}

TEST_F(TransferSlipTest, ReadsTheSlipWithTheStatementsOfTheProgram) {
  addSlip();
  request(QStringLiteral("SA0001"));
  transferRequestedSlip(m_app, &m_clock);
  QStringList reads;
  for (const QString& s : m_localSent) {
    if (!s.startsWith(QLatin1String("insert")) && !s.contains(QLatin1String("GetDate"))) {
      reads << s;
    }
  }
  EXPECT_EQ(reads,
            (QStringList{
                kReadRequest,
                QStringLiteral(" select   id  from   sysobjects   where   id   =   "
                               "object_id('p_salstd2')"),
                QStringLiteral("select * from p_salsth where  confm2=1 and  stno='001' and "
                               "salno='SA0001'"),
                QStringLiteral("select * from p_salstd  left join  p_salsth on  "
                               "p_salstd.stno=p_salsth.stno and  p_salstd.salno=p_salsth.salno  "
                               "where p_salsth.confm2=1 and  p_salstd.stno='001' and "
                               "p_salstd.salno='SA0001'"),
                QStringLiteral("select * from p_salstd2  left join  p_salsth on  "
                               "p_salstd2.stno=p_salsth.stno and  p_salstd2.salno=p_salsth.salno  "
                               "where p_salsth.confm2=1 and  p_salstd2.stno='001' and "
                               "p_salstd2.salno='SA0001'"),
                QStringLiteral("select * from p_invdtl where stno='001' and salno='SA0001'"),
                QStringLiteral("select * from p_paydtl where stno='001' and salno='SA0001'"),
                QStringLiteral("delete s_dtlog where stno='001' and item='R01'")}));
}

// A slip sent before is overwritten in place: nothing is added, the values are home's.
TEST_F(TransferSlipTest, ASlipAlreadyAtTheHeadOfficeIsUpdatedInPlace) {
  addSlip();
  m_remote.addSale({.subam = 1, .usrid = QStringLiteral("old")});
  for (int seq = 1; seq <= 3; ++seq) m_remote.addSaleLine({.seq = seq, .qty = 99});
  m_remote.addSaleLine2({.seq = 1, .qty = 99});
  m_remote.addInvoice({.serial = 1, .amt = 1});
  m_remote.addInvoice({.serial = 2, .invno = QStringLiteral("AB12345679"), .amt = 1});
  m_remote.addPayment({.amt = 1});
  request(QStringLiteral("SA0001"));

  transferRequestedSlip(m_app, &m_clock);

  for (const auto& [table, order] : kSlipTables) expectSameRows(table, order);
  EXPECT_EQ(remoteRows(QStringLiteral("p_salstd")), 3);
  EXPECT_EQ(remoteRows(QStringLiteral("p_invdtl")), 2);
  EXPECT_EQ(requests(), 0);
  // A second transfer of the same slip adds nothing either.
  request(QStringLiteral("SA0001"));
  transferRequestedSlip(m_app, &m_clock);
  for (const auto& [table, order] : kSlipTables) expectSameRows(table, order);
  EXPECT_EQ(documentLog().size(), 2);
}

// Lines come from a join with their header; the line's own columns are copied, also where
// the header has a column of the same name with another value.
TEST_F(TransferSlipTest, LinesTakeTheirOwnColumnsFromTheJoin) {
  m_local.addSale({.macid = QStringLiteral("01"), .usrid = QStringLiteral("header")});
  m_local.addSaleLine({.macid = QStringLiteral("02"), .usrid = QStringLiteral("line")});
  request(QStringLiteral("SA0001"));
  transferRequestedSlip(m_app, &m_clock);
  db::Rowset line = m_app.remote.query(QStringLiteral("select * from p_salstd"));
  ASSERT_EQ(line.rowCount(), 1);
  EXPECT_EQ(line.text(QStringLiteral("macid")), QStringLiteral("02"));
  EXPECT_EQ(line.text(QStringLiteral("usrid")), QStringLiteral("line"));
  EXPECT_TRUE(m_remoteSent.contains(
      QStringLiteral("select * from p_salstd where stno='001' and macid='02' and "
                     "salno='SA0001' and seq='1'")));
}

// Without a request, or with a blank one, the transfer reads the request and stops there.
TEST_F(TransferSlipTest, WithoutARequestNothingHappens) {
  addSlip();
  const std::vector<std::optional<QVariant>> cases = {std::nullopt, QVariant(), QVariant(QString()),
                                                      QVariant(QStringLiteral("   "))};
  for (const auto& salno : cases) {
    SCOPED_TRACE(salno ? "[" + salno->toString().toStdString() + "]" : "no request");
    m_app.local.execute(QStringLiteral("delete s_dtlog"));
    if (salno) request(*salno);
    m_localSent.clear();
    transferRequestedSlip(m_app, &m_clock);
    EXPECT_EQ(m_localSent, QStringList{kReadRequest});
    EXPECT_EQ(requests(), salno ? 1 : 0);
  }
  EXPECT_TRUE(m_remoteSent.isEmpty());
  EXPECT_TRUE(m_status.activities.isEmpty());
  EXPECT_TRUE(m_clock.sets.empty());
  EXPECT_TRUE(documentLog().isEmpty());
  EXPECT_EQ(m_pumps, 0);
}

// Several requests: the first one names the slip, and all of them go.
TEST_F(TransferSlipTest, TheFirstOfSeveralRequestsIsCarriedOutAndAllAreDeleted) {
  addSlip();
  m_local.addSale({.salno = QStringLiteral("SA0002")});
  request(QStringLiteral("SA0001"));
  request(QStringLiteral("SA0002"));
  transferRequestedSlip(m_app, &m_clock);
  EXPECT_EQ(dump(m_app.remote, QStringLiteral("p_salsth"), QStringLiteral("salno")).size(), 1);
  EXPECT_EQ(documentLog(), QStringList{QStringLiteral("001|SA0001|1|")});
  EXPECT_EQ(requests(), 0);
}

// Without a confirmed header neither header nor lines go; invoice and payment rows do.
// A number that matches nothing copies nothing. Either way the request is done.
TEST_F(TransferSlipTest, UnconfirmedOrUnknownSlipsSendOnlyWhatNeedsNoHeader) {
  struct Case {
    const char* name;
    QVariant confm2;
    QString requested;
    int invoices;
    int payments;
  };
  const Case cases[] = {{"unconfirmed", false, QStringLiteral("SA0001"), 2, 1},
                        {"confirmation unknown", QVariant(), QStringLiteral("SA0001"), 2, 1},
                        {"no such slip", true, QStringLiteral("SA9999"), 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [table, order] : kSlipTables) {
      m_app.local.execute(QStringLiteral("delete ") + table);
      m_app.remote.execute(QStringLiteral("delete ") + table);
    }
    m_status.activities.clear();
    m_local.addSale({.confm2 = c.confm2});
    m_local.addSaleLine();
    m_local.addSaleLine2();
    m_local.addInvoice();
    m_local.addInvoice({.serial = 2, .invno = QStringLiteral("AB12345679")});
    m_local.addPayment();
    request(c.requested);
    transferRequestedSlip(m_app, &m_clock);
    EXPECT_EQ(remoteRows(QStringLiteral("p_salsth")), 0);
    EXPECT_EQ(remoteRows(QStringLiteral("p_salstd")), 0);
    EXPECT_EQ(remoteRows(QStringLiteral("p_salstd2")), 0);
    EXPECT_EQ(remoteRows(QStringLiteral("p_invdtl")), c.invoices);
    EXPECT_EQ(remoteRows(QStringLiteral("p_paydtl")), c.payments);
    EXPECT_EQ(requests(), 0);
    EXPECT_TRUE(documentLog().isEmpty());
    EXPECT_EQ(m_status.activities.last(),
              QStringLiteral("銷貨單　") + c.requested + QStringLiteral(" 資料傳送完成.... "));
  }
}

// A quote in a slip number is data: the statements still select exactly that slip.
TEST_F(TransferSlipTest, AQuoteInASlipNumberCannotChangeAStatement) {
  const QString odd = QStringLiteral("SA'01");
  m_local.addSale({.salno = odd});
  m_local.addSaleLine({.salno = odd});
  m_local.addInvoice({.salno = odd});
  m_local.addPayment({.salno = odd});
  m_local.addSale();  // SA0001 must not go along
  request(odd);
  transferRequestedSlip(m_app, &m_clock);
  EXPECT_EQ(dump(m_app.remote, QStringLiteral("p_salsth"), QStringLiteral("salno")).size(), 1);
  EXPECT_EQ(remoteRows(QStringLiteral("p_salstd")), 1);
  EXPECT_EQ(remoteRows(QStringLiteral("p_invdtl")), 1);
  EXPECT_EQ(remoteRows(QStringLiteral("p_paydtl")), 1);
  EXPECT_EQ(documentLog(), QStringList{QStringLiteral("001|SA'01|1|")});
  EXPECT_EQ(requests(), 0);

  // A number made to widen the selection selects nothing.
  request(QStringLiteral("x' or '1'='1"));
  transferRequestedSlip(m_app, &m_clock);
  EXPECT_EQ(remoteRows(QStringLiteral("p_salsth")), 1);
  EXPECT_EQ(requests(), 0);
}

// The head office's payment table may have columns the store's lacks: they keep their value
// on rows that were there and get their default on new ones.
TEST_F(TransferSlipTest, AnExtraHeadOfficePaymentColumnIsLeftAlone) {
  m_app.remote.execute(
      QStringLiteral("ALTER TABLE p_paydtl ADD note nvarchar(10) NULL DEFAULT 'new'"));
  m_remote.insert(QStringLiteral("p_paydtl"), {{"stno", QStringLiteral("001")},
                                               {"salno", QStringLiteral("SA0001")},
                                               {"seq", 1},
                                               {"amt", 1},
                                               {"note", QStringLiteral("kept")}});
  m_local.addSale();
  m_local.addPayment({.seq = 1, .amt = 60});
  m_local.addPayment({.seq = 2, .paytp = QStringLiteral("02"), .amt = 40});
  request(QStringLiteral("SA0001"));
  transferRequestedSlip(m_app, &m_clock);
  EXPECT_EQ(dump(m_app.remote, QStringLiteral("p_paydtl"), QStringLiteral("seq")),
            (QStringList{QStringLiteral("001|SA0001|1|01|60|clerk|kept"),
                         QStringLiteral("001|SA0001|2|02|40|clerk|new")}));
  EXPECT_EQ(requests(), 0);
}

// The same on the invoice table ends the transfer there: what was posted stays, the
// request waits for the next run-now.
TEST_F(TransferSlipTest, AnExtraHeadOfficeInvoiceColumnEndsTheTransfer) {
  m_app.remote.execute(QStringLiteral("ALTER TABLE p_invdtl ADD note nvarchar(10) NULL"));
  addSlip();
  request(QStringLiteral("SA0001"));
  EXPECT_THROW(transferRequestedSlip(m_app, &m_clock), db::DbError);
  EXPECT_EQ(remoteRows(QStringLiteral("p_salsth")), 1);
  EXPECT_EQ(remoteRows(QStringLiteral("p_salstd")), 3);
  EXPECT_EQ(remoteRows(QStringLiteral("p_invdtl")), 0);
  EXPECT_EQ(remoteRows(QStringLiteral("p_paydtl")), 0);
  EXPECT_EQ(requests(), 1);
  EXPECT_EQ(m_status.activities, QStringList{kSending});
}

TEST_F(TransferSlipTest, AnUnreachableHeadOfficeEndsTheTransferBeforeAnyCopy) {
  addSlip();
  request(QStringLiteral("SA0001"));
  m_app.remote.close();
  m_localSent.clear();
  EXPECT_THROW(transferRequestedSlip(m_app, &m_clock), db::DbError);
  EXPECT_EQ(requests(), 1);
  EXPECT_EQ(m_status.activities, QStringList{kSending});
  EXPECT_TRUE(documentLog().isEmpty());
  EXPECT_TRUE(m_clock.sets.empty());
  EXPECT_TRUE(naming(m_localSent, QStringLiteral("p_salsth")).isEmpty());
}

// The computer's clock follows the head office's, only while the SetClock setting is on.
TEST_F(TransferSlipTest, SetsTheClockFromTheHeadOfficeWhenSwitchedOn) {
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on);
    m_clock.sets.clear();
    m_app.settings.setClock = on;
    request(QStringLiteral("SA0001"));
    transferRequestedSlip(m_app, &m_clock);
    EXPECT_EQ(requests(), 0);
    if (on) {
      ASSERT_EQ(m_clock.sets.size(), 1u);
      EXPECT_EQ(m_clock.sets.front(), clock::systemTimeFor(headOfficeTime(), -480));
    } else {
      EXPECT_TRUE(m_clock.sets.empty());
    }
  }
  // Without a clock to set (dtctl --no-clock) the transfer runs all the same.
  m_app.settings.setClock = true;
  request(QStringLiteral("SA0001"));
  transferRequestedSlip(m_app, nullptr);
  EXPECT_EQ(requests(), 0);
}

class TransferWithoutSalstd2 : public TransferSlipTest {
 protected:
  bool localHasSalstd2() const override { return false; }
};

// A store without the second line table: after the probe no statement names it, on either
// side, although the head office has the table.
TEST_F(TransferWithoutSalstd2, SkipsTheSecondLineTable) {
  m_local.addIssuedInvoice();
  request(QStringLiteral("SA0001"));
  transferRequestedSlip(m_app, &m_clock);
  EXPECT_EQ(naming(m_localSent, QStringLiteral("p_salstd2")),
            QStringList{QStringLiteral(" select   id  from   sysobjects   where   id   =   "
                                       "object_id('p_salstd2')")});
  EXPECT_TRUE(naming(m_remoteSent, QStringLiteral("p_salstd2")).isEmpty());
  EXPECT_EQ(remoteRows(QStringLiteral("p_salstd")), 1);
  EXPECT_EQ(remoteRows(QStringLiteral("p_paydtl")), 1);
  EXPECT_EQ(requests(), 0);
}

}  // namespace
}  // namespace dt::transfer::test
