// The transfer log viewer on the embedded engine: the four pages and their rows, the
// delete button and its password, the page kept across showings, editing in place.
#include "DialogTestSupport.h"
#include "screens/PasswordDialog.h"
#include "screens/TransferLogViewer.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace dt::screens {
namespace {

using Kind = test::MessageRecorder::Kind;

// Every test starts with the local connection open and the administrator password set to "pw", the
// value answerPassword must type for a delete to be allowed.
class TransferLogViewerTest : public test::StoreDbTest {
 protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    openLocal();
    state().settings.admPwd = QStringLiteral("pw");
  }
  // Every row gets store '001' and the same transfer time, 2017/02/03 08:30, so the time column
  // reads alike on all rows and the tests tell rows apart by description and quantity.
  void addStatus(const QString& item, const QString& itmdsc, int qty) {
    state().local.execute(
        QStringLiteral("insert into s_dtlog (stno,item,itmdsc,trndt,qty,usrid,entdt) values "
                       "('001',?,?,?,?,'app',getdate())"),
        {item, itmdsc, QDateTime(QDate(2017, 2, 3), QTime(8, 30)), qty});
  }
  // Reads the display text of column `col` for every row of the page's model, in model order, so
  // the expected lists also check the sort order.
  QStringList column(TransferLogViewer::Page page, int col) {
    QStringList texts;
    DatasetModel& m = log.model(page);
    for (int row = 0; row < m.rowCount(); ++row) texts << m.index(row, col).data().toString();
    return texts;
  }
  // Counts all rows of the table straight from the database; the disabled-delete tests use it to
  // show the table kept every row.
  int count(const char* table) {
    return scalar(QStringLiteral("select count(*) from %1").arg(QString::fromLatin1(table)))
        .toInt();
  }
  // Makes `row` of `page` the grid's current row.
  void choose(TransferLogViewer::Page page, int row) {
    log.grid(page).setCurrentIndex(log.model(page).index(row, 0));
  }
  // The items of s_dtlog as stored, in item order.
  QStringList storedItems() {
    // Reads the table rather than the model, so the result shows what the delete removed from the
    // database, not only from the grid.
    QStringList items;
    db::Rowset r = state().local.query(QStringLiteral("select item from s_dtlog order by item"));
    for (r.first(); !r.eof(); r.next()) items << r.text(QStringLiteral("item"));
    return items;
  }
  // Answers the password dialog that the delete opens.
  void answerPassword(const QString& typed) {
    test::onModal<PasswordDialog>([typed](PasswordDialog& d) {
      d.passwordField->setText(typed);
      d.okButton->click();
      // After OK, a dialog still shown means the password was refused; 離開 then closes it so the
      // modal call returns and the test goes on.
      if (d.isVisible()) d.exitButton->click();
    });
  }

  // Declared before `log` because the viewer's constructor takes a reference to it, and members
  // are built in declaration order.
  PasswordDialog passwordDialog{state(), &window};
  TransferLogViewer log{state(), passwordDialog, &window};
};

TEST_F(TransferLogViewerTest, LooksAsTheProgramHasIt) {
  EXPECT_EQ(log.windowTitle(), QStringLiteral("視窗"));
  EXPECT_EQ(log.title->text(), QStringLiteral("傳輸紀錄"));
  ASSERT_EQ(log.pages->count(), 4);
  EXPECT_EQ(log.pages->tabText(0), QStringLiteral(" 標準紀錄 "));
  EXPECT_EQ(log.pages->tabText(1), QStringLiteral(" 流水紀錄"));
  EXPECT_EQ(log.pages->tabText(2), QStringLiteral("發票紀錄"));
  EXPECT_EQ(log.pages->tabText(3), QStringLiteral("單據紀錄"));
  // The re-send button is present but hidden.
  EXPECT_TRUE(log.resendButton->isHidden());
  EXPECT_EQ(log.deleteButton->text(), QStringLiteral("刪 除(&D)"));
  // The invoice page's captions come from the model's horizontal header, one per column.
  DatasetModel& inv = log.model(TransferLogViewer::InvoicePage);
  QStringList captions;
  for (int c = 0; c < inv.columnCount(); ++c)
    captions << inv.headerData(c, Qt::Horizontal).toString();
  EXPECT_EQ(captions, QStringList({"傳送時間", "發票號碼", "類型", "備註"}));
}

// Page 1 lists items of at least 7 characters: the transfer request "R01" never shows.
TEST_F(TransferLogViewerTest, StandardPageHidesShortItems) {
  // "R01" has 3 characters, under the 7 the page needs, so of the three rows only two show.
  addStatus(QStringLiteral("R01"), QStringLiteral("SA0001"), 0);
  addStatus(QStringLiteral("INVUPLOAD"), QStringLiteral("上傳"), 12);
  addStatus(QStringLiteral("INVC0401"), QStringLiteral("開立"), 3);
  log.show();
  // The expected order follows the item text: "INVC0401" sorts before "INVUPLOAD", so 開立 comes
  // first although it was added last.
  EXPECT_EQ(column(TransferLogViewer::StandardPage, 1), QStringList({"開立", "上傳"}));
  EXPECT_EQ(column(TransferLogViewer::StandardPage, 0),
            QStringList({"2017/02/03 08:30:00", "2017/02/03 08:30:00"}));
  EXPECT_EQ(column(TransferLogViewer::StandardPage, 2), QStringList({"3", "12"}));
  // The re-send dialog works on the grid's current row.
  log.grid(TransferLogViewer::StandardPage)
      .setCurrentIndex(log.model(TransferLogViewer::StandardPage).index(1, 0));
  // With row 1 current, the re-send dataset is the INVUPLOAD row.
  db::Dataset* current = log.standardLog();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->text(QStringLiteral("item")), QStringLiteral("INVUPLOAD"));
}

TEST_F(TransferLogViewerTest, HistoryPageShowsTheNewest500) {
  {
    // The 600 inserts are written together when the transaction commits.
    db::Transaction batch(state().local);
    for (int i = 1; i <= 600; ++i) {
      state().local.execute(
          QStringLiteral("insert into s_dtlog2 (stno,item,itmdsc,trndt,qty) values "
                         "('001','INVC0401',?,getdate(),?)"),
          {QStringLiteral("row %1").arg(i), i});
    }
    batch.commit();
  }
  log.show();
  log.pages->setCurrentIndex(TransferLogViewer::HistoryPage);
  const QStringList counts = column(TransferLogViewer::HistoryPage, 2);
  ASSERT_EQ(counts.size(), 500);
  // The quantity equals the insert number i, so 600 first and 101 last means the 500 latest rows,
  // newest first; rows 1 to 100 are left out (600 − 101 + 1 = 500).
  EXPECT_EQ(counts.first(), QStringLiteral("600"));
  EXPECT_EQ(counts.last(), QStringLiteral("101"));
}

// Page 3: the invoice log since midnight one month back, by invoice and serial; delete off
// there and on again on the other pages.
TEST_F(TransferLogViewerTest, InvoicePageShowsTheLastMonthAndDisablesDelete) {
  const auto addLog = [this](const QString& inv, int serial, const QDateTime& at) {
    state().local.execute(
        QStringLiteral("insert into s_invuplog (stno,serial,invno,salno,ssts,filnm,sts2,remak,"
                       "usrid,entdt) values ('001',?,?,'SA0001','C0401','f.xml','1','ok','DT',?)"),
        {serial, inv, at});
  };
  // This row at 2017/01/03 00:00 is kept, while the one at 2017/01/02 23:59 below is left out: the
  // cut falls at that midnight.
  addLog(QStringLiteral("AB00000002"), 1, QDateTime(QDate(2017, 1, 3), QTime(0, 0)));
  addLog(QStringLiteral("AB00000001"), 2, QDateTime(QDate(2017, 2, 1), QTime(9, 0)));
  addLog(QStringLiteral("AB00000001"), 1, QDateTime(QDate(2017, 2, 1), QTime(8, 0)));
  addLog(QStringLiteral("AB00000003"), 1, QDateTime(QDate(2017, 1, 2), QTime(23, 59)));
  log.show();
  log.pages->setCurrentIndex(TransferLogViewer::InvoicePage);
  EXPECT_FALSE(log.deleteButton->isEnabled());
  // Sorted by invoice, then serial: AB00000001 serial 1 (08:00) before serial 2 (09:00), then
  // AB00000002.
  EXPECT_EQ(column(TransferLogViewer::InvoicePage, 1),
            QStringList({"AB00000001", "AB00000001", "AB00000002"}));
  EXPECT_EQ(column(TransferLogViewer::InvoicePage, 0).first(),
            QStringLiteral("2017/02/01 08:00:00"));
  // A time of exactly midnight shows as the date alone.
  EXPECT_EQ(column(TransferLogViewer::InvoicePage, 0).last(), QStringLiteral("2017/01/03"));
  log.deleteButton->click();  // disabled: nothing asked, nothing deleted
  EXPECT_EQ(count("s_invuplog"), 4);
  // Going back to page 1 turns delete on again; passing through the invoice page before the
  // history page shows the button is set anew at each page change.
  log.pages->setCurrentIndex(TransferLogViewer::StandardPage);
  EXPECT_TRUE(log.deleteButton->isEnabled());
  log.pages->setCurrentIndex(TransferLogViewer::InvoicePage);
  log.pages->setCurrentIndex(TransferLogViewer::HistoryPage);
  EXPECT_TRUE(log.deleteButton->isEnabled());
}

// Page 4: the document log, newest first, its error kinds in red; read-only, delete off.
TEST_F(TransferLogViewerTest, DocumentPageShowsTheNewestFirstWithTheErrorKindsMarked) {
  const struct {
    const char* sheet;
    const char* dir;
    const char* remark;
  } rows[] = {{"SA0001", "1", ""},
              {"AB12345678", "7", "新增log失敗"},
              {"FTP_ERR", "8", "FTP查無store目錄"},
              {"Error", "9", "FTP連線失敗: 530 Login incorrect."}};
  // Every row gets getdate() as its transfer time, and the expected order is the reverse of
  // insertion.
  for (const auto& r : rows) {
    state().local.execute(
        QStringLiteral("insert into s_dtlog3 (stno,sheet,dir,trndt,remark,usrid,entdt) values "
                       "('001',?,?,getdate(),?,'app',getdate())"),
        {QString::fromUtf8(r.sheet), QString::fromUtf8(r.dir), QString::fromUtf8(r.remark)});
  }
  log.show();
  log.pages->setCurrentIndex(TransferLogViewer::DocumentPage);
  EXPECT_FALSE(log.deleteButton->isEnabled());
  EXPECT_EQ(column(TransferLogViewer::DocumentPage, 1),
            QStringList({"Error", "FTP_ERR", "AB12345678", "SA0001"}));
  EXPECT_EQ(column(TransferLogViewer::DocumentPage, 3).first(),
            QStringLiteral("FTP連線失敗: 530 Login incorrect."));
  DatasetModel& doc = log.model(TransferLogViewer::DocumentPage);
  QList<bool> marked;
  for (int row = 0; row < doc.rowCount(); ++row) {
    // A row counts as marked when its remark cell has a foreground colour; rows with dir 7, 8 and
    // 9 have one, dir 1 has none.
    marked << doc.index(row, 3).data(Qt::ForegroundRole).isValid();
  }
  EXPECT_EQ(marked, (QList<bool>{true, true, true, false}));
  // The remark cell of the document page cannot be edited.
  EXPECT_FALSE(doc.flags(doc.index(0, 3)) & Qt::ItemIsEditable);
  log.deleteButton->click();  // disabled: nothing asked, nothing deleted
  EXPECT_EQ(count("s_dtlog3"), 4);
}

// The password is asked once per showing; a refused one deletes nothing. Each delete takes
// the grid's current row, which is never the first one here.
TEST_F(TransferLogViewerTest, DeleteAsksThePasswordOncePerShowing) {
  for (const char* item : {"INVC0401", "INVC0501", "INVC0701", "INVD0401"}) {
    addStatus(QString::fromLatin1(item), QStringLiteral("x"), 1);
  }
  log.show();
  // Row 2 is INVC0701, the row the two first deletes aim at.
  choose(TransferLogViewer::StandardPage, 2);
  // "PW" differs from "pw" only in case and is still refused.
  answerPassword(QStringLiteral("PW"));  // wrong case: refused, left with 離開
  // The refused password leaves delete off, and INVC0701 stays.
  log.deleteButton->click();
  EXPECT_FALSE(log.deleteAllowed());
  EXPECT_EQ(storedItems(), QStringList({"INVC0401", "INVC0501", "INVC0701", "INVD0401"}));

  answerPassword(QStringLiteral("pw"));
  // The password is right, so the current row, still INVC0701, is deleted.
  log.deleteButton->click();
  EXPECT_TRUE(log.deleteAllowed());
  EXPECT_EQ(storedItems(), QStringList({"INVC0401", "INVC0501", "INVD0401"}));
  // After that delete, row 1 is INVC0501.
  choose(TransferLogViewer::StandardPage, 1);
  log.deleteButton->click();  // no dialog this time: onModal would fail the test
  EXPECT_EQ(storedItems(), QStringList({"INVC0401", "INVD0401"}));
  // The grid is reloaded after the delete, showing the two rows still stored.
  EXPECT_EQ(column(TransferLogViewer::StandardPage, 1).size(), 2);
  // Only the refused try warned; the accepted ones and the delete with no dialog added no warning.
  EXPECT_EQ(texts(Kind::Warning), QStringList{QStringLiteral(" 密碼錯誤，請重新輸入 !! ")});

  log.hide();
  // A new showing takes the permission back, so the next delete asks again.
  log.show();
  EXPECT_FALSE(log.deleteAllowed());
  // Row 1 is now INVD0401, the last row deleted.
  choose(TransferLogViewer::StandardPage, 1);
  answerPassword(QStringLiteral("pw"));
  log.deleteButton->click();
  EXPECT_EQ(storedItems(), QStringList({"INVC0401"}));
}

// The history page deletes its current row as well.
TEST_F(TransferLogViewerTest, DeleteOnTheHistoryPageTakesTheCurrentRow) {
  for (int i = 1; i <= 3; ++i) {
    state().local.execute(QStringLiteral("insert into s_dtlog2 (stno,item,itmdsc,trndt,qty) values "
                                         "('001','INVC0401',?,getdate(),?)"),
                          {QStringLiteral("row %1").arg(i), i});
  }
  log.show();
  log.pages->setCurrentIndex(TransferLogViewer::HistoryPage);
  ASSERT_EQ(column(TransferLogViewer::HistoryPage, 2), QStringList({"3", "2", "1"}));
  // Rows show newest first, so row 1 is the one with quantity 2.
  choose(TransferLogViewer::HistoryPage, 1);
  answerPassword(QStringLiteral("pw"));
  log.deleteButton->click();
  EXPECT_EQ(column(TransferLogViewer::HistoryPage, 2), QStringList({"3", "1"}));
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from s_dtlog2 where qty=2")).toInt(), 0);
  EXPECT_EQ(count("s_dtlog2"), 2);
}

TEST_F(TransferLogViewerTest, DeleteOnAnEmptyPageAsksAndDeletesNothing) {
  log.show();
  log.pages->setCurrentIndex(TransferLogViewer::HistoryPage);
  // An empty page still asks for the password and grants delete, but has no row to remove and
  // shows no message.
  answerPassword(QStringLiteral("pw"));
  log.deleteButton->click();
  EXPECT_TRUE(log.deleteAllowed());
  EXPECT_TRUE(op.messages.empty());
}

// The page last shown is shown again; page 1 is read anew at every showing.
TEST_F(TransferLogViewerTest, KeepsThePageAndReloadsPageOneOnShowing) {
  addStatus(QStringLiteral("INVC0401"), QStringLiteral("x"), 1);
  log.show();
  log.pages->setCurrentIndex(TransferLogViewer::HistoryPage);
  log.hide();
  // Added while the viewer is hidden; the row count of 2 afterwards shows page 1 was read again on
  // showing.
  addStatus(QStringLiteral("INVUPLOAD"), QStringLiteral("y"), 1);
  log.show();
  EXPECT_EQ(log.pages->currentIndex(), TransferLogViewer::HistoryPage);
  EXPECT_EQ(log.model(TransferLogViewer::StandardPage).rowCount(), 2);
}

// A cell edited in place is written back when the grid moves to another row; the item
// column is read-only.
TEST_F(TransferLogViewerTest, EditedRowIsWrittenWhenTheCurrentRowMoves) {
  addStatus(QStringLiteral("INVC0401"), QStringLiteral("x"), 1);
  addStatus(QStringLiteral("INVUPLOAD"), QStringLiteral("y"), 1);
  log.show();
  DatasetModel& m = log.model(TransferLogViewer::StandardPage);
  // Column 1, the item description, is read-only, and setData on it is refused.
  EXPECT_FALSE(m.flags(m.index(0, 1)) & Qt::ItemIsEditable);
  EXPECT_FALSE(m.setData(m.index(0, 1), QStringLiteral("changed")));
  ASSERT_TRUE(m.setData(m.index(0, 0), QStringLiteral("2017/01/31 06:00:00")));
  ASSERT_TRUE(m.setData(m.index(0, 2), QStringLiteral("42")));
  // A time text that does not parse is refused, and the 06:00 set above is what is later saved.
  EXPECT_FALSE(m.setData(m.index(0, 0), QStringLiteral("not a time")));
  // Before the current row moves, the database still holds quantity 1.
  EXPECT_EQ(scalar(QStringLiteral("select qty from s_dtlog where item='INVC0401'")).toInt(), 1);
  // Moving the current row to row 1 writes the edited row 0 back.
  log.grid(TransferLogViewer::StandardPage).setCurrentIndex(m.index(1, 0));
  EXPECT_EQ(scalar(QStringLiteral("select qty from s_dtlog where item='INVC0401'")).toInt(), 42);
  EXPECT_EQ(scalar(QStringLiteral("select trndt from s_dtlog where item='INVC0401'")).toDateTime(),
            QDateTime(QDate(2017, 1, 31), QTime(6, 0)));
  EXPECT_TRUE(op.messages.empty());
}

TEST_F(TransferLogViewerTest, LoadingWithTheConnectionClosedReachesTheErrorBox) {
  // With the connection closed, loading fails; the failure reaches the error box once and the grid
  // stays empty.
  state().local.close();
  log.show();
  EXPECT_EQ(texts(Kind::Error).size(), 1);
  EXPECT_EQ(log.model(TransferLogViewer::StandardPage).rowCount(), 0);
}

}  // namespace
}  // namespace dt::screens
