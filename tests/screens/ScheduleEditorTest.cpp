// The schedule editor without its widgets, on the embedded engine: the boxes, loading the
// rows, the record buttons, the save with its checks and numbering, and delete.
#include "ScheduleEditorFixture.h"
#include "ScreensTestSupport.h"
#include "common/TextRules.h"
#include "db/DbError.h"
#include "screens/ScheduleEditor.h"
#include "state/AppState.h"
#include "support/Recorders.h"

#include <gtest/gtest.h>

namespace dt::screens {
namespace {

using Kind = test::MessageRecorder::Kind;
using State = ScheduleEditor::DatasetState;
// The error shown when the editor is used before the local database connection exists.
const QString kNotConnected = QStringLiteral("本機伺服器未連線 !");
const QString kNoInvoicePath =
    QStringLiteral(" 請先設定「系統參數 > 電子發票產檔路徑」，否則無法產檔!! ");

// The record buttons as one text: the letter of each enabled button (First, Prior, Next,
// Last, Insert, Delete, Edit, Cancel, Save), a dot for each disabled one.
QString shown(const RecordButtons& b) {
  // One letter per slot of RecordButtons::enabled in slot order; the expected strings below are
  // nine characters long, one per letter.
  const char letters[] = "FPNLIDECS";
  QString s;
  for (std::size_t i = 0; i < RecordButtons::kCount; ++i) {
    s += b.enabled[i] ? QLatin1Char(letters[i]) : QLatin1Char('.');
  }
  return s;
}

// Fixture with store A001 on computer 01, a fresh database with the program's tables, and the
// standard task types; members are declared so that op and status exist before state, and state
// before editor, which take them by reference.
class ScheduleEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state.settings.stno = QStringLiteral("A001");
    state.settings.macid = QStringLiteral("01");
    state.settings.eInvPath = QStringLiteral("/data/einv");
    db.open(state.local);
    editor.setTaskTypes(test::ScheduleDatabase::taskTypes());
    // Replaces the eight fixed items a fresh editor starts with, so the lists seen later come only
    // from choosing a task type.
    editor.setDataItems({});
  }

  // Chooses the e-invoice task type and then the data item at `item` (0 is chosen with it).
  void chooseInvoiceItem(int item = 0) {
    // Task type 4 is the e-invoice type in these tests; choosing it also loads its first data
    // item, which is why item 0 needs no second call.
    editor.chooseTaskType(4);
    if (item != 0) editor.chooseDataItem(item);
  }
  void addRow(const QString& macid, const QString& stno, const QString& prgnm, int seq,
              const QString& btime = QStringLiteral("0800")) {
    test::ScheduleDatabase::addRow(state.local, macid, stno, prgnm, seq, btime);
  }
  // A new row with the given times, saved with the save button.
  bool insertRow(const QString& btime, const QString& etime) {
    editor.insertRow();
    const int row = editor.currentRow();
    editor.setCell(row, QStringLiteral("btime"), btime);
    editor.setCell(row, QStringLiteral("etime"), etime);
    // The result is saveRow's, so a refused check makes insertRow return false and leaves the row
    // pending.
    return editor.saveRow();
  }
  int storedRows() {
    return state.local.query(QStringLiteral("select * from m_sysauto2")).rowCount();
  }
  db::Rowset stored(const QString& where) {
    db::Rowset r = state.local.query(QStringLiteral("select * from m_sysauto2 where ") + where);
    r.first();
    return r;
  }
  QStringList texts() const {
    QStringList t;
    for (const auto& m : op.messages) t << m.text;
    return t;
  }

  test::ScheduleDatabase db;
  test::MessageRecorder op;
  dt::test::StatusRecorder status;
  state::AppState state{op, status};
  ScheduleEditor editor{state};
};

// An AppState that never opened its local connection: the editor still offers its eight fixed
// items, but loading is refused.
TEST_F(ScheduleEditorTest, EightFixedItemsBeforeTheFirstConnectionAskForTheLocalServer) {
  state::AppState closed{op, status};
  ScheduleEditor fresh{closed};
  const QList<ScheduleEditor::DataItem> expected = {
      {"DATA3100", "系統公用資料"}, {"DATA1500", "商品資料"}, {"DATA1100", "類別資料"},
      {"DATA5500", "匯率資料"},     {"STOK1500", "庫存資料"}, {"PURM0000", "進退貨資料"},
      {"STOK3200", "調撥資料"},     {"PAPM0000", "應付帳款"},
  };
  EXPECT_EQ(fresh.dataItems(), expected);
  EXPECT_EQ(fresh.chosenDataItem(), QString());

  // The refusal leaves the chosen item visible yet the dataset closed and the current task code
  // empty.
  fresh.chooseDataItem(1);
  EXPECT_EQ(texts(), QStringList({kNotConnected}));
  EXPECT_EQ(op.messages[0].kind, Kind::Error);
  // The box shows the choice (run-now takes it), but nothing was loaded.
  EXPECT_EQ(fresh.chosenDataItem(), "DATA1500");
  EXPECT_EQ(fresh.state(), State::Closed);
  EXPECT_EQ(closed.currentTaskCode, QString());

  fresh.setTaskTypes(test::ScheduleDatabase::taskTypes());
  fresh.chooseTaskType(4);
  EXPECT_EQ(texts(), QStringList({kNotConnected, kNotConnected}));
  // Choosing a type while unconnected is refused too, and the eight fixed items stay instead of
  // being replaced by the type's list.
  EXPECT_EQ(fresh.dataItems().size(), 8) << "a refused choice leaves the items alone";
}

TEST_F(ScheduleEditorTest, ChoosingATaskTypeFillsItsDataItemsAndLoadsTheFirst) {
  // Only the first row matches both store A001 and computer 01 for INVC0401, so one row loads; the
  // others test the filter.
  addRow("01", "A001", "INVC0401", 1);
  addRow("02", "A001", "INVC0401", 2);  // another computer
  addRow("01", "B002", "INVC0401", 3);  // another store
  addRow("01", "A001", "INVUPLOAD", 4);
  chooseInvoiceItem();
  const QList<ScheduleEditor::DataItem> expected = {
      {"INVC0401", "C0401 開立發票訊息存證"},   {"INVC0501", "C0501 作廢發票訊息存證"},
      {"INVC0701", "C0701 註銷發票訊息存證"},   {"INVD0401", "D0401 折讓單訊息存證"},
      {"INVD0501", "D0501 作廢折讓單訊息存證"}, {"INVUPLOAD", "電子發票上傳至加值中心"},
  };
  EXPECT_EQ(editor.dataItems(), expected);
  EXPECT_EQ(editor.dataItemIndex(), 0);
  EXPECT_EQ(state.currentTaskCode, "INVC0401");
  EXPECT_EQ(editor.state(), State::Browse);
  ASSERT_EQ(editor.rowCount(), 1) << "only this store's and this computer's rows";
  EXPECT_EQ(editor.cell(0, "seq").toInt(), 1);
  EXPECT_TRUE(op.messages.empty());

  // Index 5 is INVUPLOAD, whose only row was stored with seq 4.
  editor.chooseDataItem(5);
  EXPECT_EQ(state.currentTaskCode, "INVUPLOAD");
  ASSERT_EQ(editor.rowCount(), 1);
  EXPECT_EQ(editor.cell(0, "seq").toInt(), 4);

  // A type without entries empties the items and closes the rows.
  editor.chooseTaskType(0);
  EXPECT_TRUE(editor.dataItems().isEmpty());
  EXPECT_EQ(editor.chosenDataItem(), QString());
  EXPECT_EQ(editor.state(), State::Closed);
  EXPECT_EQ(shown(editor.buttons()), ".........");
}

TEST_F(ScheduleEditorTest, EInvoiceTypeWithoutItsFolderWarnsAfterListingTheItems) {
  struct Case {
    QString path;
    int type;
    bool warned;
  };
  // Blank and whitespace-only paths both count as missing, and only for type 4; each warned case
  // still lists six items and loads the first.
  const Case cases[] = {
      {"", 4, true}, {" \t ", 4, true}, {"/data/einv", 4, false}, {"", 0, false}, {"", 2, false}};
  for (const Case& c : cases) {
    op.messages.clear();
    state.settings.eInvPath = c.path;
    editor.chooseTaskType(c.type);
    EXPECT_EQ(texts(), c.warned ? QStringList({kNoInvoicePath}) : QStringList())
        << c.path.toStdString() << " type " << c.type;
    if (c.warned) {
      EXPECT_EQ(op.messages[0].kind, Kind::Error);
      EXPECT_EQ(editor.dataItems().size(), 6);
      EXPECT_EQ(editor.chosenDataItem(), "INVC0401");
      EXPECT_EQ(editor.state(), State::Browse);
    }
  }
}

TEST_F(ScheduleEditorTest, TestRecordBoxFollowsTheChosenItem) {
  QList<bool> shownBox;
  ScheduleEditor::Listener listener;
  // The listener receives one visibility flag per loaded item, including the first one loaded by
  // choosing the type.
  listener.testRecordBox = [&shownBox](bool visible) { shownBox << visible; };
  editor.setListener(listener);
  chooseInvoiceItem();
  for (int item = 1; item < 6; ++item) editor.chooseDataItem(item);
  // INVC0401, INVC0501, INVC0701, INVD0401, INVD0501, INVUPLOAD
  EXPECT_EQ(shownBox, QList<bool>({false, false, true, true, true, false}));
}

TEST_F(ScheduleEditorTest, RecordButtonsFollowTheRowsAndTheEditState) {
  struct Case {
    const char* what;
    int rows;
    std::function<void(ScheduleEditor&)> act;
    const char* buttons;
  };
  const auto moveTo = [](int row) { return [row](ScheduleEditor& e) { e.moveTo(row); }; };
  // With one row no move is possible, so all four move letters are dots; editing swaps Insert,
  // Delete and Edit for Cancel and Save while moves stay as they were.
  const Case cases[] = {
      {"no rows", 0, [](ScheduleEditor&) {}, "....IDE.."},
      {"one row", 1, [](ScheduleEditor&) {}, "....IDE.."},
      {"three rows, on the first", 3, [](ScheduleEditor&) {}, "..NLIDE.."},
      {"three rows, on the second", 3, moveTo(1), "FPNLIDE.."},
      {"three rows, on the last", 3, moveTo(2), "FP..IDE.."},
      {"editing the second of three", 3,
       [](ScheduleEditor& e) {
         e.moveTo(1);
         e.editRow();
       },
       "FPNL...CS"},
      {"typing into the first of three", 3,
       [](ScheduleEditor& e) { e.setCell(0, "remark", QStringLiteral("x")); }, "..NL...CS"},
      {"inserting after the last of three", 3,
       [](ScheduleEditor& e) {
         e.moveLast();
         e.insertRow();
       },
       "FP.....CS"},
      {"inserting into no rows", 0, [](ScheduleEditor& e) { e.insertRow(); }, ".......CS"},
      {"cancelled insert on the first of three", 3,
       [](ScheduleEditor& e) {
         e.insertRow();
         e.cancelEdit();
       },
       "FP..IDE.."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty table and reloads, so the row count is exactly c.rows.
    state.local.execute("delete from m_sysauto2");
    for (int i = 1; i <= c.rows; ++i) addRow("01", "A001", "INVC0401", i);
    chooseInvoiceItem();
    ASSERT_EQ(editor.rowCount(), c.rows);
    c.act(editor);
    EXPECT_EQ(shown(editor.buttons()), QString::fromLatin1(c.buttons));
  }
  // Closed: before any data item was loaded.
  ScheduleEditor fresh{state};
  EXPECT_EQ(shown(fresh.buttons()), ".........");
}

// In Browse with one row, save, cancel and next are disabled; calling them leaves the mode, the
// row and the messages untouched.
TEST_F(ScheduleEditorTest, DisabledButtonsDoNothing) {
  addRow("01", "A001", "INVC0401", 1);
  chooseInvoiceItem();
  editor.saveRow();
  editor.cancelEdit();
  editor.moveNext();
  EXPECT_EQ(editor.state(), State::Browse);
  EXPECT_EQ(editor.currentRow(), 0);
  EXPECT_TRUE(op.messages.empty());
}

// Each check on its own; the first failing one speaks, nothing is written and the row keeps
// its mode and its typed values.
TEST_F(ScheduleEditorTest, SaveChecksRefuseInOrderAndKeepTheRowPending) {
  // Each case runs twice, inserting and then editing the stored row, and each run is cancelled so
  // the next starts from Browse.
  struct Case {
    QString btime, etime, message;
  };
  const Case cases[] = {
      {"", "0900", "啟動時間 欄位必須輸入 !"},
      {"  ", "", "啟動時間 欄位必須輸入 !"},
      {"8a", "", "啟動時間輸入錯誤 !"},
      {"0800", "", "結束時間 欄位必須輸入 !"},
      {"0800", " ", "結束時間 欄位必須輸入 !"},
      {"0800", "09:00", "結束時間數值輸入錯誤 !"},
      {"8", "8", "啟動時間不可小於或等於結束時間 !"},
      {"0900", "0800", "啟動時間不可小於或等於結束時間 !"},
      {"-5", "-5", "啟動時間不可小於或等於結束時間 !"},
      // Last, each time as the schedule tick reads it: hour 00-23, minute 00-59.
      {"0800", "2599", "結束時間輸入錯誤 !"},
      {"0800", "0960", "結束時間輸入錯誤 !"},
      {"0800", "0", "結束時間輸入錯誤 !"},
      {"0800", " 0900", "結束時間輸入錯誤 !"},  // read as 00:90
      {"2460", "2500", "啟動時間輸入錯誤 !"},
      {"8", "0", "啟動時間輸入錯誤 !"},
      {" 7 ", "0800", "啟動時間輸入錯誤 !"},
  };
  addRow("01", "A001", "INVC0401", 1);
  chooseInvoiceItem();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.btime.toStdString() + "/" + c.etime.toStdString());
    for (bool inserting : {true, false}) {
      op.messages.clear();
      if (inserting) {
        editor.insertRow();
      } else {
        editor.editRow();
      }
      const int row = editor.currentRow();
      editor.setCell(row, "btime", c.btime);
      editor.setCell(row, "etime", c.etime);
      // A refused save returns false with exactly one error, keeps Insert or Edit and keeps the
      // typed btime.
      EXPECT_FALSE(editor.saveRow());
      ASSERT_EQ(op.messages.size(), 1u);
      EXPECT_EQ(op.messages[0].kind, Kind::Error);
      EXPECT_EQ(op.messages[0].text, c.message);
      EXPECT_EQ(editor.state(), inserting ? State::Insert : State::Edit);
      EXPECT_EQ(editor.cell(row, "btime").toString(), c.btime);
      editor.cancelEdit();
    }
  }
  // No case reached the database: still one row with its original 0800.
  EXPECT_EQ(storedRows(), 1);
  EXPECT_EQ(stored("seq=1").text("btime"), "0800");
}

TEST_F(ScheduleEditorTest, SaveAcceptsTheDaysEdgesAndKeepsTheTimesAsTyped) {
  chooseInvoiceItem();
  // 0000 and 2359 are the day's first and last accepted times; trailing blanks pass the checks as
  // well.
  EXPECT_TRUE(insertRow("0000", "2359"));
  EXPECT_TRUE(insertRow("0700 ", "0800  "));
  EXPECT_TRUE(op.messages.empty());
  EXPECT_EQ(editor.state(), State::Browse);
  // After two inserts the second new row is current and last, so only First and Prior can move.
  EXPECT_EQ(shown(editor.buttons()), "FP..IDE..");
  EXPECT_EQ(stored("seq=1").text("etime"), "2359");
  EXPECT_EQ(stored("seq=2").text("btime"), "0700 ") << "the column keeps the text as typed";
  EXPECT_EQ(stored("seq=2").text("etime"), "0800  ");
}

// seq counts this store's rows of the task code on every computer; other stores and other
// task codes do not count.
TEST_F(ScheduleEditorTest, NewRowsAreNumberedAcrossTheStoresComputers) {
  // A trailing blank in the configured store number, which the stored stno must not carry.
  state.settings.stno = QStringLiteral("A001 ");
  chooseInvoiceItem();
  ASSERT_TRUE(insertRow("0800", "0900"));
  db::Rowset first = stored("seq=1");
  ASSERT_EQ(first.rowCount(), 1);
  EXPECT_EQ(first.text("macid"), "01");
  EXPECT_EQ(first.text("stno"), "A001") << "the store number is trimmed";
  EXPECT_EQ(common::trim32(first.text("prgnm")), "INVC0401");
  // The stored type and item indexes are one above those chosen: type 4 gives 5 and item 0 gives
  // 1.
  EXPECT_EQ(first.value("idx_tp").toInt(), 5);
  EXPECT_EQ(first.value("idx_da").toInt(), 1);
  // entdt comes from the database's getdate(), pinned by the fixture, not from the computer.
  EXPECT_EQ(first.value("entdt").toDateTime(), test::ScheduleDatabase::serverNow());

  // The highest seq among A001's INVC0401 rows on any computer is now 3, so the next row gets 4;
  // counting seq 9 or 7 would have given 10 or 8.
  addRow("02", "A001", "INVC0401", 3);  // another computer of the store
  addRow("01", "B002", "INVC0401", 9);  // another store
  addRow("01", "A001", "INVC0501", 7);  // another task code
  ASSERT_TRUE(insertRow("1000", "1100"));
  db::Rowset fourth = stored("btime='1000'");
  ASSERT_EQ(fourth.rowCount(), 1);
  EXPECT_EQ(fourth.value("seq").toInt(), 4);
  EXPECT_EQ(state.currentTaskCode, "INVC0401");
}

// An edited row keeps the store, machine, task code and number it was stored with, also when
// a new row would now get another store and machine: here they changed after the row was
// loaded.
TEST_F(ScheduleEditorTest, EditingKeepsTheRowsIdentityAndStampsIt) {
  // Item 2 of the e-invoice type is INVC0701, so this row loads and its idx_da is stored as 3.
  addRow("01", "A001", "INVC0701", 5);
  chooseInvoiceItem(2);
  ASSERT_EQ(editor.rowCount(), 1);
  // Changing store and computer after loading must not move the row: the update keeps the identity
  // it was read with.
  state.settings.stno = QStringLiteral("B002");
  state.settings.macid = QStringLiteral("02");
  editor.editRow();
  editor.setCell(0, "btime", QStringLiteral("0700"));
  // w1 is a boolean column, saved together with the time change.
  editor.setCell(0, "w1", true);
  ASSERT_TRUE(editor.saveRow());

  ASSERT_EQ(storedRows(), 1);
  db::Rowset row = stored("seq=5");
  ASSERT_EQ(row.rowCount(), 1);
  EXPECT_EQ(row.text("macid"), "01");
  EXPECT_EQ(row.text("stno"), "A001");
  EXPECT_EQ(common::trim32(row.text("prgnm")), "INVC0701");
  EXPECT_EQ(row.text("btime"), "0700");
  EXPECT_TRUE(row.value("w1").toBool());
  EXPECT_EQ(row.value("idx_tp").toInt(), 5);
  EXPECT_EQ(row.value("idx_da").toInt(), 3);
  EXPECT_EQ(row.value("entdt").toDateTime(), test::ScheduleDatabase::serverNow());
}

TEST_F(ScheduleEditorTest, DeleteAsksAndOnlyYesDeletes) {
  addRow("01", "A001", "INVC0401", 1, "0600");
  addRow("01", "A001", "INVC0401", 2, "0700");
  chooseInvoiceItem();
  editor.moveLast();

  // Answering No to the confirm question leaves both the table and the loaded rows as they were.
  op.confirmAnswer = false;
  editor.deleteRow();
  ASSERT_EQ(op.messages.size(), 1u);
  EXPECT_EQ(op.messages[0].kind, Kind::Confirm);
  EXPECT_EQ(op.messages[0].text, QStringLiteral("確定刪除此筆資料?"));
  EXPECT_EQ(storedRows(), 2);
  EXPECT_EQ(editor.rowCount(), 2);

  op.confirmAnswer = true;
  // Yes deletes the current row (seq 2, the last), after which the single remaining row is current
  // and no move is possible.
  editor.deleteRow();
  EXPECT_EQ(op.messages.size(), 2u);
  EXPECT_EQ(storedRows(), 1);
  EXPECT_EQ(stored("seq=1").rowCount(), 1) << "the current row went, not another";
  ASSERT_EQ(editor.rowCount(), 1);
  EXPECT_EQ(editor.currentRow(), 0);
  EXPECT_EQ(shown(editor.buttons()), "....IDE..");
}

// Values of the operator and the configuration reach the statements as data.
TEST_F(ScheduleEditorTest, ApostrophesInTheStoreNumberStayData) {
  state.settings.stno = QStringLiteral("A'1");
  // A stored row with seq 2 makes the new row seq 3 under the same quoted store number.
  addRow("01", "A'1", "INVC0401", 2);
  chooseInvoiceItem();
  ASSERT_EQ(editor.rowCount(), 1);
  ASSERT_TRUE(insertRow("0800", "0900"));
  // The doubled quote is how the literal A'1 is written in SQL text.
  EXPECT_EQ(stored("stno='A''1' and seq=3").rowCount(), 1);
}

TEST_F(ScheduleEditorTest, MovingAwaySavesAChangedRowWithItsChecksAndDropsAnUntouchedOne) {
  addRow("01", "A001", "INVC0401", 1, "0600");
  addRow("01", "A001", "INVC0401", 2, "0700");
  chooseInvoiceItem();

  // Typing an invalid time puts row 0 in edit mode; moving away runs the save checks and is
  // refused, so the cursor stays.
  editor.setCell(0, "btime", QStringLiteral("x"));
  EXPECT_FALSE(editor.moveTo(1));
  EXPECT_EQ(texts(), QStringList({"啟動時間輸入錯誤 !"}));
  EXPECT_EQ(editor.currentRow(), 0);
  EXPECT_EQ(editor.state(), State::Edit);

  // With a valid time the move saves the row first and then lands on row 1 in Browse.
  editor.setCell(0, "btime", QStringLiteral("0500"));
  EXPECT_TRUE(editor.moveTo(1));
  EXPECT_EQ(editor.state(), State::Browse);
  EXPECT_EQ(stored("seq=1").text("btime"), "0500");

  // An inserted row that was never typed into is dropped on moving away instead of saved, so both
  // counts return to 2.
  editor.insertRow();
  EXPECT_EQ(editor.rowCount(), 3);
  EXPECT_TRUE(editor.moveTo(0));
  EXPECT_EQ(editor.rowCount(), 2);
  EXPECT_EQ(storedRows(), 2);
}

// A row the database refuses (here a computer number longer than its column) stays in
// insert mode with its values; the error goes on to the general error box.
TEST_F(ScheduleEditorTest, DatabaseErrorOnSaveKeepsTheRowPending) {
  // Seven characters do not fit the computer column, so the insert fails in the database rather
  // than in the editor's checks.
  state.settings.macid = QStringLiteral("1234567");
  chooseInvoiceItem();
  editor.insertRow();
  editor.setCell(0, "btime", QStringLiteral("0800"));
  editor.setCell(0, "etime", QStringLiteral("0900"));
  // The database error propagates out of saveRow instead of becoming a false result, and the row
  // stays in Insert with its values.
  EXPECT_THROW(editor.saveRow(), db::DbError);
  EXPECT_EQ(editor.state(), State::Insert);
  EXPECT_EQ(editor.cell(0, "btime").toString(), "0800");
  EXPECT_EQ(storedRows(), 0);
}

TEST_F(ScheduleEditorTest, EditingAnEmptyListStartsANewRow) {
  chooseInvoiceItem();
  // With nothing to edit, editRow adds a new row and enters Insert instead.
  editor.editRow();
  EXPECT_EQ(editor.state(), State::Insert);
  EXPECT_EQ(editor.rowCount(), 1);
}

}  // namespace
}  // namespace dt::screens
