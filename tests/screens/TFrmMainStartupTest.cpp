// The start-up sequence as the window shows it: title, notification-area hint, the
// connection indicator, the clock and the hide into the notification area.
#include "ScreensTestSupport.h"
#include "db/DbError.h"
#include "screens/TFrmMain.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QSystemTrayIcon>
#include <QToolButton>

namespace dt::screens {
namespace {

// The title every test expects. Backup mode adds its suffix to the window title only, never to the
// icon hint.
const QString kTitle = QStringLiteral("資料傳輸程式v2.0_170203");

class TFrmMainStartupTest : public ::testing::Test {
 protected:
  TFrmMainStartupTest() {
    // A fixed clock makes the clock panel predictable. Seconds are dropped and a leading space is
    // kept, as the first test checks.
    window.state().localClock = [] { return QDateTime(QDate(2017, 2, 3), QTime(10, 5, 7)); };
    // With a notification area, the one-shot timer hides the window after start-up. The last tests
    // turn the area off.
    window.setNotificationArea(true);
  }
  // The start-up as the program runs it: the window is made, starts up, and is then shown.
  void start(std::function<bool(state::AppState&)> startup) {
    MainWindowHooks hooks;
    hooks.startup = std::move(startup);
    window.setHooks(hooks);
    window.formCreate();
    window.show();
  }
  bool indicatorEnabled() { return window.panels().btnConnectStatus->isEnabled(); }
  QString clock() { return window.panels().clockPanel->text(); }

  test::MessageRecorder op;
  TFrmMain window{op};
};

TEST_F(TFrmMainStartupTest, CompleteStartShowsTitleClockAndIndicatorThenHides) {
  start([](state::AppState& s) {
    s.svrIP1 = "head";
    s.dbnm1 = "hq";
    s.svrIP2 = "sqlite";
    s.dbnm2 = "store.db";
    s.outEdit = "5";
    return true;
  });
  EXPECT_EQ(window.windowTitle(), kTitle);
  EXPECT_EQ(window.trayIcon().toolTip(), kTitle);
  EXPECT_TRUE(indicatorEnabled());
  EXPECT_EQ(clock(), QStringLiteral(" 2017/02/03 10:05"));
  EXPECT_EQ(window.panels().SvrIP1->text(), "head");
  EXPECT_EQ(window.panels().dbnm1->text(), "hq");
  EXPECT_EQ(window.panels().SvrIP2->text(), "sqlite");
  EXPECT_EQ(window.panels().dbnm2->text(), "store.db");
  EXPECT_EQ(window.panels().OUTEdit->text(), "5");
  EXPECT_TRUE(op.messages.empty());

  // The message loop shows the window once; the one-shot timer then hides it.
  EXPECT_TRUE(window.isVisible());
  // Waiting 30 ms lets the one-shot timer fire: the window is hidden and the timer is no longer
  // active.
  test::runEventsFor(30);
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(window.timer2().isActive());
}

TEST_F(TFrmMainStartupTest, BackupModeMarksTheTitleButNotTheIconHint) {
  start([](state::AppState& s) {
    s.blBAK = true;
    return true;
  });
  EXPECT_EQ(window.windowTitle(), kTitle + QStringLiteral("(備援模式)"));
  EXPECT_EQ(window.trayIcon().toolTip(), kTitle);
}

TEST_F(TFrmMainStartupTest, MissingValuesStopTheSequenceBeforeTitleClockAndIndicator) {
  start([](state::AppState& s) {
    s.blBAK = true;
    // The warning goes through the state's operator before false is returned. False stops the
    // sequence, so the backup flag never marks the title and the clock stays empty.
    s.op.warning(QStringLiteral("[機號]參數未輸入!\n\r"));
    return false;
  });
  EXPECT_EQ(window.windowTitle(), kTitle);
  EXPECT_FALSE(indicatorEnabled());
  EXPECT_EQ(clock(), QString());
}

TEST_F(TFrmMainStartupTest, ConnectionLabelsAreClearedBeforeTheConfigurationIsRead) {
  // Values left over from before must be cleared before the startup hook runs, as `seen` records.
  window.state().svrIP1 = "left over";
  window.state().dbnm2 = "left over";
  QStringList seen;
  start([&seen](state::AppState& s) {
    seen << s.svrIP1 << s.svrIP2 << s.dbnm1 << s.dbnm2;
    return true;
  });
  EXPECT_EQ(seen, QStringList({"", "", "", ""}));
  EXPECT_EQ(window.panels().SvrIP1->text(), QString());
}

TEST_F(TFrmMainStartupTest, AnErrorEndsTheSequenceInTheGeneralErrorBox) {
  // The thrown DbError is caught, and its text becomes one error message. The title stays plain
  // and the indicator stays off.
  start([](state::AppState&) -> bool { throw db::DbError(QStringLiteral("無法連線到伺服器")); });
  ASSERT_EQ(op.messages.size(), 1u);
  EXPECT_EQ(op.messages[0].kind, test::MessageRecorder::Kind::Error);
  EXPECT_EQ(op.messages[0].text, QStringLiteral("無法連線到伺服器"));
  EXPECT_EQ(window.windowTitle(), kTitle);
  EXPECT_FALSE(indicatorEnabled());
}

TEST_F(TFrmMainStartupTest, AnErrorGoesToTheErrorBoxHookWhenThereIsOne) {
  QStringList boxed;
  MainWindowHooks hooks;
  // A std::runtime_error also ends in the box. With an errorBox hook set, the recorder sees no
  // message at all.
  hooks.startup = [](state::AppState&) -> bool { throw std::runtime_error("PRMIN: abc"); };
  hooks.errorBox = [&boxed](const QString& text) { boxed << text; };
  window.setHooks(hooks);
  window.formCreate();
  EXPECT_EQ(boxed, QStringList({"PRMIN: abc"}));
  EXPECT_TRUE(op.messages.empty());
}

// A message box during start-up lets the hide timer tick before the window was ever shown,
// so the window stays on the screen once the message loop shows it.
TEST_F(TFrmMainStartupTest, AWarningDuringStartUpLeavesTheWindowVisible) {
  // The event loop runs while the warning is up, so the hide timer fires before the window is
  // first shown.
  op.duringMessage = [](const auto&) { test::runEventsFor(30); };
  start([](state::AppState& s) {
    s.op.warning(QStringLiteral(" 尚未設定參數 !! "));
    return true;
  });
  // The timer has already fired during the message, so nothing is left to hide the window after
  // show.
  EXPECT_FALSE(window.timer2().isActive());
  test::runEventsFor(30);
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(indicatorEnabled());
  EXPECT_EQ(window.windowTitle(), kTitle);
}

TEST_F(TFrmMainStartupTest, WithoutANotificationAreaTheWindowStaysOnTheScreen) {
  window.setNotificationArea(false);
  start([](state::AppState&) { return true; });
  test::runEventsFor(30);
  EXPECT_FALSE(window.timer2().isActive());
  EXPECT_TRUE(window.isVisible());
  // Without a notification area, even minimizing does not hide the window.
  window.setWindowState(Qt::WindowMinimized);
  EXPECT_TRUE(window.isVisible());
}

TEST_F(TFrmMainStartupTest, WithoutStartupHookTheWindowStillStarts) {
  // formCreate without any hooks still sets the title, starts the hide timer and enables the
  // indicator.
  window.formCreate();
  EXPECT_EQ(window.windowTitle(), kTitle);
  EXPECT_TRUE(window.timer2().isActive());
  EXPECT_TRUE(indicatorEnabled());
}

}  // namespace
}  // namespace dt::screens
