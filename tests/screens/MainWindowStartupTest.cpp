// The start-up sequence as the window shows it: title, notification-area hint, the
// connection indicator, the clock and the hide into the notification area.
#include "ScreensTestSupport.h"
#include "db/DbError.h"
#include "screens/MainWindow.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QSystemTrayIcon>
#include <QToolButton>

namespace dt::screens {
namespace {

const QString kTitle = QStringLiteral("資料傳輸程式v2.0_170203");

class MainWindowStartupTest : public ::testing::Test {
 protected:
  MainWindowStartupTest() {
    window.state().localClock = [] { return QDateTime(QDate(2017, 2, 3), QTime(10, 5, 7)); };
    window.setNotificationArea(true);
  }
  // The start-up as the program runs it: the window is made, starts up, and is then shown.
  void start(std::function<bool(state::AppState&)> startup) {
    MainWindowHooks hooks;
    hooks.startup = std::move(startup);
    window.setHooks(hooks);
    window.startUp();
    window.show();
  }
  bool indicatorEnabled() { return window.panels().connectionButton->isEnabled(); }
  QString clock() { return window.panels().clockPanel->text(); }

  test::MessageRecorder op;
  MainWindow window{op};
};

TEST_F(MainWindowStartupTest, CompleteStartShowsTitleClockAndIndicatorThenHides) {
  start([](state::AppState& s) {
    s.settings.svr1 = "head";
    s.settings.dbnm1 = "hq";
    s.settings.svr2 = "sqlite";
    s.settings.dbnm2 = "store.db";
    s.settings.outTimer = "5";
    return true;
  });
  EXPECT_EQ(window.windowTitle(), kTitle);
  EXPECT_EQ(window.trayIcon().toolTip(), kTitle);
  EXPECT_TRUE(indicatorEnabled());
  EXPECT_EQ(clock(), QStringLiteral(" 2017/02/03 10:05"));
  EXPECT_EQ(window.panels().remoteServer->text(), "head");
  EXPECT_EQ(window.panels().remoteDatabase->text(), "hq");
  EXPECT_EQ(window.panels().localServer->text(), "sqlite");
  EXPECT_EQ(window.panels().localDatabase->text(), "store.db");
  EXPECT_EQ(window.panels().timerField->text(), "5");
  EXPECT_TRUE(op.messages.empty());

  // The message loop shows the window once; the one-shot timer then hides it.
  EXPECT_TRUE(window.isVisible());
  test::runEventsFor(30);
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(window.hideTimer().isActive());
}

TEST_F(MainWindowStartupTest, BackupModeMarksTheTitleButNotTheIconHint) {
  start([](state::AppState& s) {
    s.settings.blBAK = true;
    return true;
  });
  EXPECT_EQ(window.windowTitle(), kTitle + QStringLiteral("(備援模式)"));
  EXPECT_EQ(window.trayIcon().toolTip(), kTitle);
}

TEST_F(MainWindowStartupTest, MissingValuesStopTheSequenceBeforeTitleClockAndIndicator) {
  start([](state::AppState& s) {
    s.settings.blBAK = true;
    s.op.warning(QStringLiteral("[機號]參數未輸入!\n\r"));
    return false;
  });
  EXPECT_EQ(window.windowTitle(), kTitle);
  EXPECT_FALSE(indicatorEnabled());
  EXPECT_EQ(clock(), QString());
}

TEST_F(MainWindowStartupTest, ConnectionLabelsAreClearedBeforeTheConfigurationIsRead) {
  window.state().settings.svr1 = "left over";
  window.state().settings.dbnm2 = "left over";
  QStringList seen;
  start([&seen](state::AppState& s) {
    seen << s.settings.svr1 << s.settings.svr2 << s.settings.dbnm1 << s.settings.dbnm2;
    return true;
  });
  EXPECT_EQ(seen, QStringList({"", "", "", ""}));
  EXPECT_EQ(window.panels().remoteServer->text(), QString());
}

TEST_F(MainWindowStartupTest, AnErrorEndsTheSequenceInTheGeneralErrorBox) {
  start([](state::AppState&) -> bool { throw db::DbError(QStringLiteral("無法連線到伺服器")); });
  ASSERT_EQ(op.messages.size(), 1u);
  EXPECT_EQ(op.messages[0].kind, test::MessageRecorder::Kind::Error);
  EXPECT_EQ(op.messages[0].text, QStringLiteral("無法連線到伺服器"));
  EXPECT_EQ(window.windowTitle(), kTitle);
  EXPECT_FALSE(indicatorEnabled());
}

TEST_F(MainWindowStartupTest, AnErrorGoesToTheErrorBoxHookWhenThereIsOne) {
  QStringList boxed;
  MainWindowHooks hooks;
  hooks.startup = [](state::AppState&) -> bool { throw std::runtime_error("PRMIN: abc"); };
  hooks.errorBox = [&boxed](const QString& text) { boxed << text; };
  window.setHooks(hooks);
  window.startUp();
  EXPECT_EQ(boxed, QStringList({"PRMIN: abc"}));
  EXPECT_TRUE(op.messages.empty());
}

// A message box during start-up lets the hide timer tick before the window was ever shown,
// so the window stays on the screen once the message loop shows it.
TEST_F(MainWindowStartupTest, AWarningDuringStartUpLeavesTheWindowVisible) {
  op.duringMessage = [](const auto&) { test::runEventsFor(30); };
  start([](state::AppState& s) {
    s.op.warning(QStringLiteral(" 尚未設定參數 !! "));
    return true;
  });
  EXPECT_FALSE(window.hideTimer().isActive());
  test::runEventsFor(30);
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(indicatorEnabled());
  EXPECT_EQ(window.windowTitle(), kTitle);
}

TEST_F(MainWindowStartupTest, WithoutANotificationAreaTheWindowStaysOnTheScreen) {
  window.setNotificationArea(false);
  start([](state::AppState&) { return true; });
  test::runEventsFor(30);
  EXPECT_FALSE(window.hideTimer().isActive());
  EXPECT_TRUE(window.isVisible());
  window.setWindowState(Qt::WindowMinimized);
  EXPECT_TRUE(window.isVisible());
}

TEST_F(MainWindowStartupTest, WithoutStartupHookTheWindowStillStarts) {
  window.startUp();
  EXPECT_EQ(window.windowTitle(), kTitle);
  EXPECT_TRUE(window.hideTimer().isActive());
  EXPECT_TRUE(indicatorEnabled());
}

}  // namespace
}  // namespace dt::screens
