// What the operator does with the main window: leaving, the notification area, the status
// texts, the clock, and the clicks that go on to the core.
#include "ScreensTestSupport.h"
#include "screens/MainWindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>

namespace dt::screens {
namespace {

using Kind = test::MessageRecorder::Kind;
using Colour = state::StatusOutput::Colour;
using Label = state::StatusOutput::Label;

// Counts programEnded emissions so tests can tell leaving from hiding.
class MainWindowBehaviourTest : public ::testing::Test {
 protected:
  MainWindowBehaviourTest() {
    QObject::connect(&window, &MainWindow::programEnded, [this] { ++ended; });
    window.setNotificationArea(true);
  }
  // Finds a popup action by its object name, not its text.
  QAction* menuAction(const char* name) {
    return window.popupMenu().findChild<QAction*>(QString::fromUtf8(name));
  }

  test::MessageRecorder op;
  MainWindow window{op};
  int ended = 0;
};

TEST_F(MainWindowBehaviourTest, ExitButtonAnsweredNoKeepsTheProgramRunning) {
  window.show();
  // The recorder answers the confirmation with no.
  op.confirmAnswer = false;
  window.panels().exitButton->click();
  ASSERT_EQ(op.messages.size(), 1u);
  EXPECT_EQ(op.messages[0].kind, Kind::Confirm);
  EXPECT_EQ(op.messages[0].text, QStringLiteral("確定離開資料傳輸程式?"));
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(ended, 0);
}

TEST_F(MainWindowBehaviourTest, ExitButtonAnsweredYesEndsTheProgram) {
  window.show();
  op.confirmAnswer = true;
  window.panels().exitButton->click();
  EXPECT_EQ(op.messages.size(), 1u);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(ended, 1);
}

TEST_F(MainWindowBehaviourTest, ExitItemAndCloseButtonEndWithoutAQuestion) {
  // From the notification area: the window is hidden at that moment.
  menuAction("exitItem")->trigger();
  EXPECT_EQ(ended, 1);
  window.show();
  window.close();
  EXPECT_EQ(ended, 2);
  EXPECT_TRUE(op.messages.empty());
}

TEST_F(MainWindowBehaviourTest, PopupMenuHasShowSeparatorAndExit) {
  const QList<QAction*> actions = window.popupMenu().actions();
  ASSERT_EQ(actions.size(), 3);
  EXPECT_EQ(actions[0]->text(), QStringLiteral("顯示資料傳輸"));
  EXPECT_TRUE(actions[1]->isSeparator());
  EXPECT_EQ(actions[2]->text(), QStringLiteral("離開 "));
  // The tray icon uses the same menu object as popupMenu().
  EXPECT_EQ(window.trayIcon().contextMenu(), &window.popupMenu());
}

// Moves the window to the corner and sets the flags and schedule labels that restoring is expected
// to reset.
TEST_F(MainWindowBehaviourTest, MinimiseHidesAndShowItemBringsItBackCentred) {
  window.show();
  window.move(0, 0);
  window.state().remoteInUse = true;
  window.state().checkInvoiceKeys = false;
  for (QLabel* l : {window.panels().startCaption, window.panels().lastTickCaption,
                    window.panels().startTime, window.panels().lastTickTime}) {
    l->show();
  }

  // Minimising hides the window instead of leaving it minimised on screen.
  window.setWindowState(Qt::WindowMinimized);
  EXPECT_FALSE(window.isVisible());

  menuAction("showItem")->trigger();
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(window.isMinimized());
  const QRect screen = window.screen()->geometry();
  const QSize outer = window.frameGeometry().size();
  // The frame is centred: on a 1920-pixel-wide screen an 800-pixel frame lands at x = (1920 − 800)
  // / 2 = 560.
  EXPECT_EQ(window.frameGeometry().topLeft(),
            QPoint((screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2));
  EXPECT_FALSE(window.state().remoteInUse);
  EXPECT_TRUE(window.state().checkInvoiceKeys);
  for (QLabel* l : {window.panels().startCaption, window.panels().lastTickCaption,
                    window.panels().startTime, window.panels().lastTickTime}) {
    EXPECT_TRUE(l->isHidden()) << l->objectName().toStdString();
  }
}

TEST_F(MainWindowBehaviourTest, ConnectionLabelsShowTextAndColour) {
  struct Case {
    Label label;
    const char* text;
    Colour colour;
    QColor expected;
  };
  const Case cases[] = {
      {Label::Local, "連線正常", Colour::Green, QColor(0, 128, 0)},
      {Label::Local, "連線失敗", Colour::Red, QColor(255, 0, 0)},
      {Label::Remote, "連線正常", Colour::Green, QColor(0, 128, 0)},
      {Label::Remote, "連線中斷", Colour::Red, QColor(255, 0, 0)},
      {Label::Remote, "尚未連線", Colour::Maroon, QColor(128, 0, 0)},
  };
  // Each case checks both labels. After the last Local case ("連線失敗", red), the Local label keeps
  // that text while the Remote cases run.
  for (const Case& c : cases) {
    window.state().status.connectionLabel(c.label, QString::fromUtf8(c.text), c.colour);
    QLabel* shown =
        c.label == Label::Remote ? window.panels().remoteStatus : window.panels().localStatus;
    QLabel* other =
        c.label == Label::Remote ? window.panels().localStatus : window.panels().remoteStatus;
    EXPECT_EQ(shown->text(), QString::fromUtf8(c.text));
    EXPECT_EQ(shown->palette().color(QPalette::WindowText), c.expected) << c.text;
    EXPECT_NE(other->text(), QString()) << "the other label keeps its text";
  }
  EXPECT_EQ(window.panels().localStatus->text(), QStringLiteral("連線失敗"));
}

TEST_F(MainWindowBehaviourTest, ActivityTextGoesToTheSecondPanel) {
  window.state().status.activity(QStringLiteral("INVC0401 處理中..."));
  EXPECT_EQ(window.panels().activityPanel->text(), QStringLiteral("INVC0401 處理中..."));
  // The clock panel stays empty because the 30-second timer has not yet fired.
  EXPECT_EQ(window.panels().clockPanel->text(), QString());
}

TEST_F(MainWindowBehaviourTest, ClockShowsTheLocalTimeEveryThirtySeconds) {
  EXPECT_TRUE(window.clockTimer().isActive());
  EXPECT_EQ(window.clockTimer().interval(), 30000);
  struct Case {
    QDateTime at;
    const char* shown;
  };
  // Seconds are dropped, not rounded: 59 seconds past 10:05 still shows 10:05. Each shown text
  // starts with a space.
  const Case cases[] = {
      {QDateTime(QDate(2017, 2, 3), QTime(10, 5, 59)), " 2017/02/03 10:05"},
      {QDateTime(QDate(2016, 12, 31), QTime(23, 59, 0)), " 2016/12/31 23:59"},
      {QDateTime(QDate(2017, 1, 1), QTime(0, 0, 0)), " 2017/01/01 00:00"},
  };
  for (const Case& c : cases) {
    window.state().localClock = [at = c.at] { return at; };
    window.showClock();
    EXPECT_EQ(window.panels().clockPanel->text(), QString::fromUtf8(c.shown));
  }
}

TEST_F(MainWindowBehaviourTest, QueueButtonAndTimesFollowTheScheduler) {
  state::StatusOutput& status = window.state().status;
  QListWidget* queue = window.panels().taskQueueList;
  // The list is replaced wholesale on each change, and duplicate codes stay as separate rows.
  status.taskQueueChanged({"INVC0401", "INVUPLOAD", "INVC0401"});
  ASSERT_EQ(queue->count(), 3);
  EXPECT_EQ(queue->item(1)->text(), "INVUPLOAD");
  status.taskQueueChanged({"INVUPLOAD", "INVC0401"});
  ASSERT_EQ(queue->count(), 2);
  EXPECT_EQ(queue->item(0)->text(), "INVUPLOAD");

  QPushButton* button = window.panels().pauseResumeButton;
  // The initial icon is captured, and the Cancel kind must bring back that same image.
  const QImage paused = button->icon().pixmap(16, 16).toImage();
  status.schedulerButton(QStringLiteral("啟動中"), state::StatusOutput::ButtonKind::OK);
  EXPECT_EQ(button->text(), QStringLiteral("啟動中"));
  EXPECT_NE(button->icon().pixmap(16, 16).toImage(), paused);
  status.schedulerButton(QStringLiteral("暫   停"), state::StatusOutput::ButtonKind::Cancel);
  EXPECT_EQ(button->text(), QStringLiteral("暫   停"));
  EXPECT_EQ(button->icon().pixmap(16, 16).toImage(), paused);

  status.scheduleTimes("10:05", "10:35");
  EXPECT_EQ(window.panels().startTime->text(), "10:05");
  EXPECT_EQ(window.panels().lastTickTime->text(), "10:35");
}

TEST_F(MainWindowBehaviourTest, RefreshCopiesSettingsQueueAndTimesFromTheState) {
  window.state().taskQueue = {"INVC0401"};
  window.state().settings.outTimer = "5";
  window.state().settings.svr2 = "sqlite";
  window.state().schedulerStartText = "09:00";
  // Copies the settings, the queue and the scheduler start text into the widgets without touching
  // the core.
  window.refreshView();
  EXPECT_EQ(window.panels().taskQueueList->count(), 1);
  EXPECT_EQ(window.panels().timerField->text(), "5");
  EXPECT_EQ(window.panels().localServer->text(), "sqlite");
  EXPECT_EQ(window.panels().startTime->text(), "09:00");
}

// A server or database name wider than its label shows its beginning and its end with "…"
// between them and the whole name as the tooltip; a wider label shows more of it again.
TEST_F(MainWindowBehaviourTest, LongNamesAreShortenedInTheMiddleWithTheWholeNameAsTooltip) {
  const QString longName = QStringLiteral("STORE_A001_POS_DATABASE_2017_ARCHIVE_EINVOICE.db");
  window.state().settings.svr1 = QStringLiteral("HQ-SQL01\\SQLEXPRESS_HEADOFFICE_TAIPEI");
  window.state().settings.dbnm1 = QStringLiteral("hq");
  window.state().settings.svr2 = QStringLiteral("sqlite");
  window.state().settings.dbnm2 = longName;
  // Filled before the window is first shown, as at start-up.
  window.refreshView();
  window.show();
  const MainPanels& p = window.panels();

  QLabel* database = p.localDatabase;
  const QString shown = database->text();
  EXPECT_TRUE(shown.startsWith(QStringLiteral("STORE"))) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith(QStringLiteral(".db"))) << shown.toStdString();
  EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
  // The shortened text must render within the label's content width.
  EXPECT_LE(database->fontMetrics().horizontalAdvance(shown), database->contentsRect().width());
  EXPECT_EQ(database->toolTip(), longName);
  EXPECT_TRUE(p.remoteServer->text().contains(QChar(0x2026)));
  EXPECT_EQ(p.remoteServer->toolTip(), window.state().settings.svr1);
  // Names that fit are shown whole, without a tooltip.
  EXPECT_EQ(p.remoteDatabase->text(), QStringLiteral("hq"));
  EXPECT_EQ(p.remoteDatabase->toolTip(), QString());

  // Widening the label to the full name's width plus 10 pixels shows the name whole and drops the
  // tooltip. At 60 pixels it is shortened further.
  database->resize(database->fontMetrics().horizontalAdvance(longName) + 10, database->height());
  EXPECT_EQ(database->text(), longName);
  EXPECT_EQ(database->toolTip(), QString());
  database->resize(60, database->height());
  EXPECT_TRUE(database->text().contains(QChar(0x2026)));
  EXPECT_LT(database->text().size(), shown.size());
  EXPECT_EQ(database->toolTip(), longName);

  // A shorter name later replaces the shortened one whole.
  window.state().settings.dbnm2 = QStringLiteral("store.db");
  window.refreshView();
  EXPECT_EQ(database->text(), QStringLiteral("store.db"));
  EXPECT_EQ(database->toolTip(), QString());
}

TEST_F(MainWindowBehaviourTest, TypingIntoTheTimerFieldIsTheScheduleValue) {
  window.show();
  QLineEdit* field = window.panels().timerField;
  field->setFocus();
  for (QChar c : QStringLiteral("15")) {
    // Key_1 + (c − '1') maps '1' to Key_1 and '5' to Key_5. The typed text becomes outTimer at
    // once, without the save button.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_1 + (c.unicode() - '1'), Qt::NoModifier, c);
    QApplication::sendEvent(field, &press);
  }
  EXPECT_EQ(window.state().settings.outTimer, "15");
}

TEST_F(MainWindowBehaviourTest, ButtonsForwardToTheCore) {
  QStringList calls;
  MainWindowHooks hooks;
  hooks.pauseResume = [&calls](state::AppState& s) {
    calls << "pause/resume";
    s.status.schedulerButton(QStringLiteral("啟動中"), state::StatusOutput::ButtonKind::OK);
  };
  hooks.runNow = [&calls](state::AppState&, const QString& code) { calls << "run " + code; };
  hooks.saveTimer = [&calls](state::AppState&, const QString& text) {
    calls << "save " + text;
    return true;
  };
  hooks.showLog = [&calls](state::AppState&) { calls << "log"; };
  hooks.showParameters = [&calls](state::AppState&) { calls << "parameters"; };
  window.setHooks(hooks);
  const MainPanels& p = window.panels();

  p.pauseResumeButton->click();
  EXPECT_EQ(p.pauseResumeButton->text(), QStringLiteral("啟動中"));
  // With nothing chosen, run-now passes an empty code. Index 1 of the window's initial data items
  // carries DATA1500.
  p.runNowButton->click();
  p.dataItemBox->setCurrentIndex(1);
  p.runNowButton->click();
  // The save hook gets the text untrimmed, spaces included.
  p.timerField->setText(" 7 ");
  p.saveTimerButton->click();
  p.logButton->click();
  p.parametersButton->click();
  EXPECT_EQ(calls,
            QStringList({"pause/resume", "run ", "run DATA1500", "save  7 ", "log", "parameters"}));
  window.state().scheduleTimer.stop();
}

TEST_F(MainWindowBehaviourTest, AnErrorInAClickGoesToTheErrorBoxAndTheWindowCarriesOn) {
  MainWindowHooks hooks;
  // An exception thrown from a hook goes to the error box with its message, and later clicks still
  // work. Two clicks give two messages, and the button keeps its initial paused text.
  hooks.pauseResume = [](state::AppState&) { throw std::runtime_error("時間讀取失敗"); };
  window.setHooks(hooks);
  window.panels().pauseResumeButton->click();
  window.panels().pauseResumeButton->click();
  ASSERT_EQ(op.messages.size(), 2u);
  EXPECT_EQ(op.messages[1].kind, Kind::Error);
  EXPECT_EQ(op.messages[1].text, QStringLiteral("時間讀取失敗"));
  EXPECT_EQ(window.panels().pauseResumeButton->text(), QStringLiteral("暫   停"));
}

TEST_F(MainWindowBehaviourTest, TaskTypesAndDataItemsAreListedWithNothingChosen) {
  window.setTaskTypes({{1, "基本資料"}, {5, "電子發票"}});
  window.setDataItems(
      {{"INVC0401", "C0401 開立發票訊息存證"}, {"INVUPLOAD", "電子發票上傳至加值中心"}});
  QComboBox* types = window.panels().taskTypeBox;
  ASSERT_EQ(types->count(), 2);
  EXPECT_EQ(types->itemData(1).toInt(), 5);
  EXPECT_EQ(types->itemText(1), QStringLiteral("電子發票"));
  // Index −1: nothing is chosen after listing. chosenDataItem() is empty until an item is picked.
  EXPECT_EQ(types->currentIndex(), -1);
  QComboBox* items = window.panels().dataItemBox;
  ASSERT_EQ(items->count(), 2);
  EXPECT_EQ(window.chosenDataItem(), QString());
  items->setCurrentIndex(1);
  EXPECT_EQ(window.chosenDataItem(), "INVUPLOAD");
}

}  // namespace
}  // namespace dt::screens
