// The schedule editor on the main window: the boxes, the grid with its columns and in-place
// editing, the record buttons and the test-record box, on the embedded engine.
#include "ScheduleEditorFixture.h"
#include "ScreensTestSupport.h"
#include "screens/MainWindow.h"
#include "screens/ScheduleGrid.h"
#include "screens/ScheduleGridModel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace dt::screens {
namespace {

using Kind = test::MessageRecorder::Kind;
using State = ScheduleEditor::DatasetState;

// Fixture: a main window on the test schedule database with station A001, machine 01 and two
// INVC0401 rows, seq 1 starting at 0600 and seq 2 at 0700. The grid stays empty until a test picks
// the task type.
class ScheduleEditorViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The settings are written through the window's own state, so the window and the rows added
    // below use the same station and machine ids.
    state::AppState& s = window.state();
    s.settings.stno = QStringLiteral("A001");
    s.settings.macid = QStringLiteral("01");
    s.settings.eInvPath = QStringLiteral("/data/einv");
    db.open(s.local);
    // The last two arguments are the seq and the start time; storedText later finds the row by
    // that seq. The end time is left to addRow, and the end-time test reads 0900 back for seq 1.
    test::ScheduleDatabase::addRow(s.local, "01", "A001", "INVC0401", 1, "0600");
    test::ScheduleDatabase::addRow(s.local, "01", "A001", "INVC0401", 2, "0700");
    window.setTaskTypes(test::ScheduleDatabase::taskTypes());
    window.setDataItems({});
  }

  const MainPanels& p() const { return window.panels(); }
  QToolButton* button(RecordButtons::Button b) const { return p().recordButtons[b]; }
  QAbstractItemModel* model() const { return p().scheduleGrid->model(); }
  // The enabled buttons as one text, a letter per enabled button and a dot per disabled one.
  QString enabledButtons() const {
    // Each letter stands for the RecordButtons entry at the same index, so the order of the
    // letters must match that enum. On the first of two rows in browse mode the text is ..NLIDE..,
    // with the first two buttons and the last two off.
    const char letters[] = "FPNLIDECS";
    QString s;
    for (std::size_t i = 0; i < RecordButtons::kCount; ++i) {
      s += p().recordButtons[i]->isEnabled() ? QLatin1Char(letters[i]) : QLatin1Char('.');
    }
    return s;
  }
  QString storedText(const QString& column, int seq) {
    db::Rowset r = window.state().local.query(
        QStringLiteral("select * from m_sysauto2 where seq=%1").arg(seq));
    r.first();
    return r.isEmpty() ? QStringLiteral("<none>") : r.text(column);
  }
  // In the fixture's task types, index 4 is the invoice type. Choosing it lists that type's items
  // and loads the rows of the first item.
  void chooseInvoices() { p().taskTypeBox->setCurrentIndex(4); }

  test::ScheduleDatabase db;
  // op is declared before window because the window is built with it, and op must outlive the
  // window.
  test::MessageRecorder op;
  MainWindow window{op};
};

TEST_F(ScheduleEditorViewTest, GridHasElevenFixedColumnsWithCaptionsAndWidths) {
  struct Column {
    const char* caption;
    int width;
  };
  const Column expected[] = {{"啟動時間", 72}, {"結束時間", 72}, {"啟動", 40}, {"週一", 40},
                             {"週二", 40},     {"週三", 40},     {"週四", 40}, {"週五", 40},
                             {"週六", 40},     {"週日", 40},     {"備註", 85}};
  ScheduleGrid* grid = p().scheduleGrid;
  ASSERT_EQ(model()->columnCount(), 11);
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(model()->headerData(i, Qt::Horizontal).toString(),
              QString::fromUtf8(expected[i].caption));
    EXPECT_EQ(grid->columnWidth(i), expected[i].width) << i;
  }
  EXPECT_FALSE(grid->isSortingEnabled());
  EXPECT_EQ(grid->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
  EXPECT_FALSE(grid->horizontalHeader()->sectionsMovable());
  EXPECT_EQ(model()->rowCount(), 0);
  // With no task type chosen there are no rows, and every record button is off.
  EXPECT_EQ(enabledButtons(), ".........");
}

TEST_F(ScheduleEditorViewTest, ChoosingTheTaskTypeListsItsItemsAndShowsTheFirstItemsRows) {
  chooseInvoices();
  QComboBox* items = p().dataItemBox;
  ASSERT_EQ(items->count(), 6);
  EXPECT_EQ(items->currentIndex(), 0);
  EXPECT_EQ(items->itemData(0).toString(), "INVC0401");
  EXPECT_EQ(items->itemText(0), QStringLiteral("C0401 開立發票訊息存證"));
  EXPECT_EQ(window.chosenDataItem(), "INVC0401");
  ASSERT_EQ(model()->rowCount(), 2);
  EXPECT_EQ(model()->index(1, 0).data().toString(), "0700");
  EXPECT_EQ(model()->index(0, 3).data(Qt::CheckStateRole).toInt(), Qt::Unchecked)
      << "an empty day shows unchecked";
  // On the first of the two rows, First and Prior are off. Cancel and Save stay off while the
  // editor browses.
  EXPECT_EQ(enabledButtons(), "..NLIDE..");
  EXPECT_TRUE(op.messages.empty());

  // Item 5 is INVUPLOAD, which has no rows. Every navigation button goes off, while Insert, Delete
  // and Edit stay on.
  items->setCurrentIndex(5);
  EXPECT_EQ(window.state().currentTaskCode, "INVUPLOAD");
  EXPECT_EQ(model()->rowCount(), 0);
  EXPECT_EQ(enabledButtons(), "....IDE..");
}

TEST_F(ScheduleEditorViewTest, ATypedValueStillInItsCellIsSavedByTheSaveButton) {
  chooseInvoices();
  ScheduleGrid* grid = p().scheduleGrid;
  const QModelIndex cell = model()->index(0, 0);
  grid->setCurrentIndex(cell);
  grid->edit(cell);
  // The test needs the open cell editor as a QLineEdit so it can send keystrokes to it.
  auto* editor = qobject_cast<QLineEdit*>(grid->openEditor());
  ASSERT_NE(editor, nullptr);
  editor->clear();
  for (QChar c : QStringLiteral("0630")) {
    // The key code comes from the digit: for '6' it is Qt::Key_0 + 6, which is Qt::Key_6. The
    // character is sent as the event text, as a real keypress would send it.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (c.unicode() - '0'), Qt::NoModifier, c);
    QApplication::sendEvent(editor, &press);
  }
  // The first keystroke puts the row into edit mode; the value is still in the cell editor
  // when the save button is clicked.
  EXPECT_EQ(window.scheduleEditor().state(), State::Edit);
  EXPECT_EQ(enabledButtons(), "..NL...CS");
  // The editor still holds 0600 because the typed text has not left the cell editor. Seq 1 then
  // reads 0630, so the save commits the open editor before it writes.
  EXPECT_EQ(window.scheduleEditor().cell(0, "btime").toString(), "0600");
  button(RecordButtons::Post)->click();
  EXPECT_EQ(storedText("btime", 1), "0630");
  EXPECT_EQ(window.scheduleEditor().state(), State::Browse);
  EXPECT_EQ(enabledButtons(), "..NLIDE..");
  EXPECT_TRUE(op.messages.empty());
}

TEST_F(ScheduleEditorViewTest, TickingADayPutsTheRowIntoEditModeAndCancelUndoesIt) {
  chooseInvoices();
  // Row 1 is the 0700 row and column 3 is the first day column. The tick goes through setData with
  // CheckStateRole, without opening an editor.
  ASSERT_TRUE(model()->setData(model()->index(1, 3), Qt::Checked, Qt::CheckStateRole));
  EXPECT_EQ(window.scheduleEditor().state(), State::Edit);
  EXPECT_EQ(window.scheduleEditor().currentRow(), 1);
  // On the last row only First and Prior can move. Cancel and Save are on because of the edit.
  EXPECT_EQ(enabledButtons(), "FP.....CS");
  EXPECT_EQ(model()->index(1, 3).data(Qt::CheckStateRole).toInt(), Qt::Checked);

  button(RecordButtons::Cancel)->click();
  // Cancel brings back the stored value and leaves edit mode, so the row is browsed again.
  EXPECT_EQ(model()->index(1, 3).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
  EXPECT_EQ(enabledButtons(), "FP..IDE..");

  // Column 9 is the last day column. After the save it must reach w0 of seq 2.
  model()->setData(model()->index(1, 9), Qt::Checked, Qt::CheckStateRole);
  button(RecordButtons::Post)->click();
  EXPECT_EQ(storedText("w0", 2), "true") << "週日 is w0";
}

TEST_F(ScheduleEditorViewTest, RecordButtonsMoveAndTheGridFollows) {
  chooseInvoices();
  button(RecordButtons::Last)->click();
  EXPECT_EQ(p().scheduleGrid->currentIndex().row(), 1);
  EXPECT_EQ(enabledButtons(), "FP..IDE..");
  // A click on a row of the grid moves the editor there.
  p().scheduleGrid->setCurrentIndex(model()->index(0, 2));
  EXPECT_EQ(window.scheduleEditor().currentRow(), 0);
  EXPECT_EQ(enabledButtons(), "..NLIDE..");
}

TEST_F(ScheduleEditorViewTest, ARefusedSaveKeepsTheGridOnItsRow) {
  chooseInvoices();
  // "x" is no time. It is set without leaving the row, so the refusal comes only when the grid
  // tries to move to row 1.
  model()->setData(model()->index(0, 0), QStringLiteral("x"), Qt::EditRole);
  p().scheduleGrid->setCurrentIndex(model()->index(1, 0));
  ASSERT_EQ(op.messages.size(), 1u);
  EXPECT_EQ(op.messages[0].text, QStringLiteral("啟動時間輸入錯誤 !"));
  // The move is undone: the grid stays on row 0, and the row keeps edit mode with the wrong value.
  EXPECT_EQ(p().scheduleGrid->currentIndex().row(), 0);
  EXPECT_EQ(window.scheduleEditor().state(), State::Edit);
}

// An end time the schedule tick cannot read is refused like a start time: nothing is written
// and the row stays in edit mode with what was typed.
TEST_F(ScheduleEditorViewTest, AnEndTimeThatIsNoTimeOfDayIsRefused) {
  chooseInvoices();
  // 2599 has four digits, but hour 25 and minute 99 make no time of day.
  model()->setData(model()->index(0, 1), QStringLiteral("2599"), Qt::EditRole);
  button(RecordButtons::Post)->click();
  ASSERT_EQ(op.messages.size(), 1u);
  EXPECT_EQ(op.messages[0].kind, Kind::Error);
  EXPECT_EQ(op.messages[0].text, QStringLiteral("結束時間輸入錯誤 !"));
  // 0900 is the end time seq 1 was stored with; the refused save leaves it unchanged.
  EXPECT_EQ(storedText("etime", 1), "0900");
  EXPECT_EQ(window.scheduleEditor().state(), State::Edit);
  EXPECT_EQ(model()->index(0, 1).data().toString(), "2599");
}

TEST_F(ScheduleEditorViewTest, DeleteButtonAsksFirst) {
  chooseInvoices();
  // confirmAnswer is the recorder's reply to the confirm box. Answering no must leave both rows in
  // place.
  op.confirmAnswer = false;
  button(RecordButtons::Delete)->click();
  EXPECT_EQ(model()->rowCount(), 2);
  op.confirmAnswer = true;
  button(RecordButtons::Delete)->click();
  EXPECT_EQ(model()->rowCount(), 1);
  // Each click asks once, so there are two confirm messages; the second is checked.
  ASSERT_EQ(op.messages.size(), 2u);
  EXPECT_EQ(op.messages[1].kind, Kind::Confirm);
  EXPECT_EQ(op.messages[1].text, QStringLiteral("確定刪除此筆資料?"));
  // The first row, seq 1, was current, so that row is gone from the table.
  EXPECT_EQ(storedText("btime", 1), "<none>");
}

TEST_F(ScheduleEditorViewTest, DatabaseErrorOnSaveGoesToTheErrorBoxAndTheRowStaysNew) {
  chooseInvoices();
  // A seven-character machine id in place of 01 makes the database refuse the insert, which the
  // error message shows.
  window.state().settings.macid = QStringLiteral("1234567");
  button(RecordButtons::Insert)->click();
  // Insert appends a third row at index 2 and puts the editor into insert mode.
  EXPECT_EQ(model()->rowCount(), 3);
  model()->setData(model()->index(2, 0), QStringLiteral("0800"), Qt::EditRole);
  model()->setData(model()->index(2, 1), QStringLiteral("0900"), Qt::EditRole);
  button(RecordButtons::Post)->click();
  ASSERT_EQ(op.messages.size(), 1u);
  EXPECT_EQ(op.messages[0].kind, Kind::Error);
  // After the failure the row stays new, with its typed values, so Save or Cancel can still be
  // used.
  EXPECT_EQ(window.scheduleEditor().state(), State::Insert);
  EXPECT_EQ(model()->index(2, 0).data().toString(), "0800");
  EXPECT_EQ(enabledButtons(), "..NL...CS");
}

TEST_F(ScheduleEditorViewTest, TestRecordBoxShowsClearedForTheTestItemsOnly) {
  chooseInvoices();
  QLineEdit* box = p().testInvoiceField;
  // INVC0401 is not one of the test items, so the box stays hidden.
  EXPECT_TRUE(box->isHidden());
  // Text typed while the box is hidden must be gone when a test item shows the box.
  box->setText("AB12345678");
  p().dataItemBox->setCurrentIndex(3);  // INVD0401
  EXPECT_FALSE(box->isHidden());
  EXPECT_EQ(box->text(), QString());
  p().dataItemBox->setCurrentIndex(5);  // INVUPLOAD
  EXPECT_TRUE(box->isHidden());
}

TEST_F(ScheduleEditorViewTest, BeforeTheFirstConnectionTheFixedItemsAskForTheLocalServer) {
  // A separate window without the fixture's setup, so it has no local database, task types or data
  // items.
  test::MessageRecorder op2;
  MainWindow fresh{op2};
  QComboBox* items = fresh.panels().dataItemBox;
  ASSERT_EQ(items->count(), 8);
  EXPECT_EQ(items->itemData(0).toString(), "DATA3100");
  // Item 2, DATA1100, still becomes the chosen item. Without a local server, one message is shown
  // and no rows are loaded.
  items->setCurrentIndex(2);
  ASSERT_EQ(op2.messages.size(), 1u);
  EXPECT_EQ(op2.messages[0].text, QStringLiteral("本機伺服器未連線 !"));
  EXPECT_EQ(fresh.chosenDataItem(), "DATA1100");
  EXPECT_EQ(fresh.panels().scheduleGrid->model()->rowCount(), 0);
}

}  // namespace
}  // namespace dt::screens
