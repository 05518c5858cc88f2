// The re-send dialog on the embedded engine: the time buttons on the log viewer's current
// row, and the transfer request filed for a confirmed slip.
#include "DialogTestSupport.h"
#include "screens/PasswordDialog.h"
#include "screens/ResendDialog.h"
#include "screens/TransferLogViewer.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace dt::screens {
namespace {

using Kind = test::MessageRecorder::Kind;

// Fixture on an embedded store database with the sales tables and four sales, and a computer clock
// pinned by localNow, so every time the dialog writes can be compared to the millisecond.
class ResendDialogTest : public test::StoreDbTest {
 protected:
  // The computer's clock: Sunday 2017-02-05 14:05:09.250.
  static QDateTime localNow() { return QDateTime(QDate(2017, 2, 5), QTime(14, 5, 9, 250)); }

  void SetUp() override {
    StoreDbTest::SetUp();
    openLocal();
    // Replacing the clock before any dialog acts makes the today button and the request stamps
    // depend on localNow alone.
    state().localClock = [] { return localNow(); };
    fixtures::PosFixture pos(state().local);
    pos.createTables();
    pos.addSale();
    // Besides the default sale, SA0002 is a second acceptable slip, SA0003 is unconfirmed and
    // SA0004 belongs to store 002; the refusal test relies on the last two being rejected.
    pos.addSale({.salno = QStringLiteral("SA0002")});
    pos.addSale({.salno = QStringLiteral("SA0003"), .confm2 = false});
    pos.addSale({.stno = QStringLiteral("002"), .salno = QStringLiteral("SA0004")});
  }
  // Inserts one status row of store 001 with the given item and transfer time; entdt comes from
  // the engine's getdate().
  void addStatus(const QString& item, const QDateTime& trndt) {
    state().local.execute(
        QStringLiteral("insert into s_dtlog (stno,item,itmdsc,trndt,qty,usrid,entdt) values "
                       "('001',?,'x',?,1,'app',getdate())"),
        {item, trndt});
  }
  // The item is spliced into the statement text, so it is only called with the fixed item codes of
  // these tests.
  QDateTime trndtOf(const QString& item) {
    return scalar(QStringLiteral("select trndt from s_dtlog where item='%1'").arg(item))
        .toDateTime();
  }
  // This store's transfer requests as "itmdsc|trndt|usrid|entdt".
  QStringList requests() {
    QStringList out;
    // Reads every R01 row of store 001 in table order until eof, so a second filing that added a
    // row instead of replacing would show as two entries.
    for (db::Rowset r = state().local.query(
             QStringLiteral("select * from s_dtlog where stno='001' and item='R01'"));
         !r.eof(); r.next()) {
      // Milliseconds are kept in both stamps, which shows that trndt is filed with them cut off
      // while entdt keeps them (for example 14:05:09.000 against 14:05:09.250).
      out << QStringList{r.text(QStringLiteral("itmdsc")),
                         r.value(QStringLiteral("trndt")).toDateTime().toString(Qt::ISODateWithMs),
                         r.text(QStringLiteral("usrid")),
                         r.value(QStringLiteral("entdt")).toDateTime().toString(Qt::ISODateWithMs)}
                 .join(QLatin1Char('|'));
    }
    return out;
  }
  // Types `salno` and presses 確定 on the shown dialog.
  void file(const QString& salno) {
    // Showing the dialog first lets the callers read isVisible afterwards to tell whether the
    // click closed it.
    dialog.show();
    dialog.slipField->setText(salno);
    dialog.slipButton->click();
  }

  // Members are built in declaration order, and each one takes the one before it, so the password
  // dialog must precede the viewer and the viewer the re-send dialog.
  PasswordDialog passwordDialog{state(), &window};
  TransferLogViewer log{state(), passwordDialog, &window};
  ResendDialog dialog{state(), log, &window};
};

TEST_F(ResendDialogTest, LooksAsTheProgramHasIt) {
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("時間選擇"));
  EXPECT_EQ(dialog.title->text(), QStringLiteral("資料重新傳送選擇.."));
  QStringList captions;
  for (QPushButton* b : {dialog.sixHoursButton, dialog.twelveHoursButton, dialog.oneDayButton,
                         dialog.threeDaysButton, dialog.todayButton}) {
    captions << b->text();
  }
  EXPECT_EQ(captions, QStringList({"6 小時前", "12 小時前", "1 天前", "3 天前", "今日"}));
  // The slip field starts with the prefix SA, which by itself is refused as a slip number.
  EXPECT_EQ(dialog.slipField->text(), QStringLiteral("SA"));
  EXPECT_EQ(dialog.slipButton->text(), QStringLiteral("確定"));
  EXPECT_EQ(dialog.exitButton->text(), QStringLiteral("離開"));
}

// Each time button writes the current row's new trndt at once, shows it in the viewer and
// closes the dialog.
TEST_F(ResendDialogTest, TimeButtonsMoveTheCurrentRowsTransferTime) {
  struct Case {
    // A pointer to member lets one loop click each of the five buttons on the same dialog object.
    QPushButton* ResendDialog::*button;
    QDateTime expected;
    const char* shown;  // in the viewer, which leaves midnight out
  };
  const QDate day(2017, 2, 3);
  // Every relative button counts back from the row's own trndt of 2017-02-03 08:30, not from the
  // clock: minus 6 h gives 02:30, minus 12 h gives 02-02 20:30, minus 1 day 02-02 08:30, minus 3
  // days 01-31 08:30; only today uses the clock, giving midnight of 2017-02-05.
  const Case cases[] = {
      {&ResendDialog::sixHoursButton, QDateTime(day, QTime(2, 30)), "2017/02/03 02:30:00"},
      {&ResendDialog::twelveHoursButton, QDateTime(QDate(2017, 2, 2), QTime(20, 30)),
       "2017/02/02 20:30:00"},
      {&ResendDialog::oneDayButton, QDateTime(QDate(2017, 2, 2), QTime(8, 30)),
       "2017/02/02 08:30:00"},
      {&ResendDialog::threeDaysButton, QDateTime(QDate(2017, 1, 31), QTime(8, 30)),
       "2017/01/31 08:30:00"},
      {&ResendDialog::todayButton, QDateTime(localNow().date(), QTime(0, 0)), "2017/02/05"},
  };
  // Two rows, so the check at the end can prove that only the selected row (row 1, INVUPLOAD)
  // moved and INVC0401 kept 07:00.
  addStatus(QStringLiteral("INVC0401"), QDateTime(day, QTime(7, 0)));
  addStatus(QStringLiteral("INVUPLOAD"), QDateTime(day, QTime(8, 30)));
  for (const Case& c : cases) {
    SCOPED_TRACE((dialog.*c.button)->text().toStdString());
    // Each round resets INVUPLOAD to 08:30, otherwise a button would count back from the time the
    // previous button left.
    state().local.execute(QStringLiteral("update s_dtlog set trndt=? where item='INVUPLOAD'"),
                          {QDateTime(day, QTime(8, 30))});
    log.show();
    DatasetModel& rows = log.model(TransferLogViewer::StandardPage);
    // The dialog acts on whichever row is current in the standard page, so row 1 is selected
    // before the dialog opens.
    log.grid(TransferLogViewer::StandardPage).setCurrentIndex(rows.index(1, 0));
    dialog.show();
    (dialog.*c.button)->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(trndtOf(QStringLiteral("INVUPLOAD")), c.expected);
    EXPECT_EQ(trndtOf(QStringLiteral("INVC0401")), QDateTime(day, QTime(7, 0)));
    // The viewer must show the new value without being reopened, and the current row must stay on
    // row 1 after the refresh.
    EXPECT_EQ(rows.index(1, 0).data().toString(), QString::fromUtf8(c.shown));
    EXPECT_EQ(log.grid(TransferLogViewer::StandardPage).currentIndex().row(), 1);
    log.hide();
  }
  EXPECT_TRUE(op.messages.empty());
}

// With no rows there is no current row; each button still closes the dialog, writes nothing and
// shows no message.
TEST_F(ResendDialogTest, TimeButtonsOnAnEmptyLogJustClose) {
  log.show();
  for (QPushButton* ResendDialog::*button :
       {&ResendDialog::sixHoursButton, &ResendDialog::twelveHoursButton,
        &ResendDialog::oneDayButton, &ResendDialog::threeDaysButton, &ResendDialog::todayButton}) {
    dialog.show();
    (dialog.*button)->click();
    EXPECT_FALSE(dialog.isVisible());
  }
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from s_dtlog")).toInt(), 0);
  EXPECT_TRUE(op.messages.empty());
}

// A write that fails reaches the error box and the dialog stays open.
TEST_F(ResendDialogTest, AFailedWriteKeepsTheDialogOpen) {
  addStatus(QStringLiteral("INVUPLOAD"), QDateTime(QDate(2017, 2, 3), QTime(8, 30)));
  log.show();
  // Closing the connection after the viewer loaded makes the update fail while a current row still
  // exists.
  state().local.close();
  dialog.show();
  dialog.sixHoursButton->click();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(texts(Kind::Error).size(), 1);
}

// Only a confirmed slip of this store is accepted; a refusal writes nothing and leaves the
// dialog open for another try.
TEST_F(ResendDialogTest, RefusesSlipsThatAreNotConfirmedSlipsOfThisStore) {
  // SA is the untouched prefix, SA0003 is unconfirmed, SA0004 is another store's, SA000 shows the
  // lookup is not a prefix match, and a leading blank is not dropped even though a trailing one
  // is.
  for (const char* salno : {"SA", "SA0003", "SA0004", "SA000", " SA0001"}) {
    SCOPED_TRACE(salno);
    // Messages are cleared per case so each case must raise exactly one error.
    op.messages.clear();
    file(QString::fromUtf8(salno));
    EXPECT_EQ(texts(Kind::Error), QStringList{QStringLiteral("  查無此單號!!  ")});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(requests().isEmpty());
  }
}

TEST_F(ResendDialogTest, FilesOneTrimmedRequestAndReplacesItLater) {
  file(QStringLiteral("SA0001 "));
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(op.messages.empty());
  // The slip is filed trimmed, trndt is the clock with milliseconds removed, the user is app and
  // entdt is the full clock reading.
  EXPECT_EQ(requests(), QStringList{QStringLiteral("SA0001|2017-02-05T14:05:09.000|app|"
                                                   "2017-02-05T14:05:09.250")});
  EXPECT_EQ(scalar(QStringLiteral("select stno from s_dtlog where item='R01'")).toString(),
            QStringLiteral("001"));

  // Moving the clock on by 60 s makes the replacement distinguishable from the first request.
  state().localClock = [] { return localNow().addSecs(60); };
  // The lower-case number is still accepted and filed as typed, and it replaces the earlier
  // request: the count over the whole table stays 1.
  file(QStringLiteral("sa0002"));
  EXPECT_EQ(requests(), QStringList{QStringLiteral("sa0002|2017-02-05T14:06:09.000|app|"
                                                   "2017-02-05T14:06:09.250")});
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from s_dtlog")).toInt(), 1);
}

// A quote typed into the slip number is data, not part of the statement.
TEST_F(ResendDialogTest, AQuoteInTheSlipNumberIsData) {
  // The classic quote trick must not match any slip, so the dialog reports the slip as not found
  // and files nothing.
  file(QStringLiteral("x' or '1'='1"));
  EXPECT_EQ(texts(Kind::Error), QStringList{QStringLiteral("  查無此單號!!  ")});
  EXPECT_TRUE(requests().isEmpty());
}

TEST_F(ResendDialogTest, ExitClosesWithoutWriting) {
  dialog.show();
  // Leaving files no request even though the slip field holds the SA prefix.
  dialog.exitButton->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(requests().isEmpty());
}

}  // namespace
}  // namespace dt::screens
