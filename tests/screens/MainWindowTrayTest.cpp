// The main window after a runner tick in which a task logged a failure: the activity text,
// the notification-area icon and its balloon.
#include "ScreensTestSupport.h"
#include "fixtures/PosFixture.h"
#include "logs/DocumentLog.h"
#include "scheduler/ErrorBox.h"
#include "scheduler/TaskRegistry.h"
#include "scheduler/TaskRunner.h"
#include "schema/ProgramTables.h"
#include "screens/MainWindow.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSystemTrayIcon>
#include <QTemporaryDir>

namespace dt::screens {
namespace {

// Records what the icon was told instead of (and besides) telling the desktop.
class TrayRecorder : public MainWindowTray {
 public:
  TrayRecorder(QSystemTrayIcon& tray, QStringList& log) : MainWindowTray(tray), m_log(log) {}

 protected:
  void setPicture(Picture picture) override {
    m_log << (picture == Picture::Warning ? QStringLiteral("icon:warning")
                                          : QStringLiteral("icon:program"));
    MainWindowTray::setPicture(picture);
  }
  void showBalloon(const QString& title, const QString& text) override {
    m_log << QStringLiteral("balloon:") + title + QLatin1Char('|') + text;
  }

 private:
  QStringList& m_log;
};

class MainWindowTrayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    window.setNotificationArea(true);
    window.setTray(std::make_unique<TrayRecorder>(window.trayIcon(), tray));
    state::AppState& s = window.state();
    s.settings.stno = QStringLiteral("001");
    s.localClock = [] { return QDateTime(QDate(2017, 2, 3), QTime(10, 5)); };
    s.local.setSettings(fixtures::embeddedSettings(m_dir.filePath(QStringLiteral("pos.db"))));
    s.local.open();
    schema::createOrUpgradeTables(s.local);
    registry.add(QStringLiteral("INVUPLOAD"), [this](state::AppState& st, const QString&) {
      if (!remark.isEmpty()) {
        logs::writeDocumentLog(st, QStringLiteral("Error"), logs::DocumentEvent::Error, remark);
      }
    });
  }

  void tick() {
    window.state().taskQueue = QStringList{QStringLiteral("INVUPLOAD")};
    scheduler::runnerTick(window.state(), registry, errors);
  }
  QString activity() const { return window.panels().activityPanel->text(); }

  QTemporaryDir m_dir;
  test::MessageRecorder op;
  MainWindow window{op};
  scheduler::TaskRegistry registry;
  scheduler::ErrorBox errors{op};
  QStringList tray;
  QString remark = QStringLiteral("FTP連線失敗: FTP 登入失敗: 530 Login incorrect.");
};

TEST_F(MainWindowTrayTest, AFailingTickShowsTheFailureTheWarningIconAndOneBalloon) {
  tick();
  EXPECT_EQ(activity(),
            QStringLiteral(" 2017/02/03 10:05 INVUPLOAD 上傳失敗: FTP連線失敗: FTP 登入失敗: 530 "
                           "Login incorrect."));
  const QString balloon = QStringLiteral(
      "balloon:INVUPLOAD 作業發生錯誤|s_dtlog3 dir 9, Error: FTP連線失敗: FTP "
      "登入失敗: 530 Login incorrect.");
  EXPECT_EQ(tray, (QStringList{QStringLiteral("icon:warning"), balloon}));
  EXPECT_FALSE(window.trayIcon().icon().isNull());

  // The same failure at the next tick is no news; another one is.
  tick();
  EXPECT_EQ(tray.size(), 2);
  remark = QStringLiteral("找不到電子發票產檔目錄");
  tick();
  ASSERT_EQ(tray.size(), 3);
  EXPECT_EQ(tray.last(),
            QStringLiteral(
                "balloon:INVUPLOAD 作業發生錯誤|s_dtlog3 dir 9, Error: 找不到電子發票產檔目錄"));

  // Opening the window from the icon: the program's picture again.
  window.showFromTray();
  EXPECT_EQ(tray.last(), QStringLiteral("icon:program"));
  // A clean tick leaves the icon alone.
  remark.clear();
  tray.clear();
  tick();
  EXPECT_TRUE(tray.isEmpty());
  EXPECT_TRUE(op.messages.empty());
}

}  // namespace
}  // namespace dt::screens
