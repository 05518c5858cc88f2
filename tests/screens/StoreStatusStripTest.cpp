// The store's state on the main window: the strip's words and colour per state, the icon's
// picture (the worse of a failure and the state), and one balloon per worsening.
#include "ScreensTestSupport.h"
#include "screens/MainWindow.h"
#include "support/StoreStatusFakes.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSystemTrayIcon>

namespace dt::screens {
namespace {

// Due time of the waiting item in each planted reading. The hours and minutes in the strips below
// are counted from this last second of the day.
const QDateTime kSundayEnd(QDate(2017, 2, 5), QTime(23, 59, 59));

// A tray that logs, in call order, each picture change and each balloon into the test's list.
// Pictures still reach the real tray, but balloons are only logged.
class PictureRecorder : public MainWindowTray {
 public:
  PictureRecorder(QSystemTrayIcon& tray, QStringList& log) : MainWindowTray(tray), m_log(log) {}

 protected:
  // Program leaves the switch and is logged as "program".
  static QString nameOf(Picture picture) {
    switch (picture) {
      case Picture::Warning:
        return QStringLiteral("failure");
      case Picture::StoreWarning:
        return QStringLiteral("warning");
      case Picture::StoreLate:
        return QStringLiteral("late");
      case Picture::Program:
        break;
    }
    return QStringLiteral("program");
  }

  void setPicture(Picture picture) override {
    m_log << QStringLiteral("icon:") + nameOf(picture);
    MainWindowTray::setPicture(picture);
  }
  void showBalloon(const QString& title, const QString& text) override {
    m_log << QStringLiteral("balloon:") + title + QLatin1Char('|') + text;
  }

 private:
  QStringList& m_log;
};

class StoreStatusStripTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The recorder wraps the window's own icon, so tooltips are still read through trayIcon().
    window.setTray(std::make_unique<PictureRecorder>(window.trayIcon(), tray));
    // The clock returns `now` on every call, so setting `now` before a reading also moves the
    // window's time.
    window.state().localClock = [this] { return now; };
  }
  // A reading at `at` with the item due at Sunday's end (none: nothing waits).
  void read(const QDateTime& at, bool waiting = true, int failedUploads = 0,
            std::optional<status::LastUpload> last = {}) {
    now = at;
    // When the item is not waiting, no due time is planted, which gives the OK state.
    planted.plant(dt::test::fakeStoreStatus(at, waiting ? std::optional(kSundayEnd) : std::nullopt,
                                            failedUploads, last));
    // afterTick reads the planted status and updates the strip, the colour and the tray.
    watch.afterTick();
  }
  QString strip() const {
    return window.panels().storeState->text() + QLatin1Char('|') +
           window.panels().storeFigures->fullText();
  }

  test::MessageRecorder op;
  MainWindow window{op};
  QStringList tray;
  QDateTime now;
  dt::test::PlantedStatusReader planted;
  scheduler::StoreStatusWatch watch{window.state(), window, planted.reader()};
};

TEST_F(StoreStatusStripTest, TheStripNamesTheStateTheItemDueFirstAndTheLastUpload) {
  const status::LastUpload sent{QDateTime(QDate(2017, 2, 5), QTime(8, 30)), 12, {}};
  const status::LastUpload failed{QDateTime(QDate(2017, 2, 5), QTime(8, 30)), 0,
                                  QStringLiteral("FTP連線失敗: refused")};
  // Counts drop the remainder. From 18:48 the due second 23:59:59 is 5 h 11 min away and shows as
  // 5 hours. From 23:20 it is 39 min 59 s away and shows as 39 minutes. At 03:00 the next day it
  // is 3 h 0 min 1 s late and shows as 3 hours.
  const struct {
    QDateTime at;
    bool waiting;
    std::optional<status::LastUpload> last;
    const char* strip;
    QColor colour;
  } cases[] = {
      {QDateTime(QDate(2017, 2, 4), QTime(12, 0)), false, std::nullopt,
       "OK 正常|無待上傳資料 | 尚無上傳紀錄", QColor(0, 128, 0)},
      {QDateTime(QDate(2017, 2, 5), QTime(18, 48)), true, sent,
       "WARNING 警告|F0401 AB00000012 剩 5 小時 | 上次上傳 02/05 08:30 送出 12 筆",
       QColor(230, 120, 0)},
      {QDateTime(QDate(2017, 2, 5), QTime(23, 20)), true, failed,
       "WARNING 警告|F0401 AB00000012 剩 39 分鐘 | 上次上傳 02/05 08:30 錯誤: FTP連線失敗: "
       "refused",
       QColor(230, 120, 0)},
      {QDateTime(QDate(2017, 2, 6), QTime(3, 0)), true, sent,
       "LATE 逾期|F0401 AB00000012 逾期 3 小時 | 上次上傳 02/05 08:30 送出 12 筆",
       QColor(255, 0, 0)},
  };
  for (const auto& c : cases) {
    read(c.at, c.waiting, 0, c.last);
    EXPECT_EQ(strip(), QString::fromUtf8(c.strip));
    EXPECT_EQ(window.panels().storeState->palette().color(QPalette::WindowText), c.colour);
  }
  // The tooltip checked here is the one left by the last case, the late one.
  EXPECT_TRUE(window.trayIcon().toolTip().startsWith(window.state().title +
                                                     QStringLiteral("\nLATE 逾期\nF0401 "
                                                                    "AB00000012 已逾上傳期限")));
  // A reading that fails keeps the state and says so.
  now = now.addSecs(120);
  // Planting nothing makes the next reading fail.
  planted.plant(std::nullopt);
  watch.afterTick();
  EXPECT_EQ(strip(), QStringLiteral("LATE 逾期|狀態無法讀取"));
  EXPECT_EQ(window.trayIcon().toolTip(), window.state().title + QStringLiteral("\n狀態無法讀取"));
}

TEST_F(StoreStatusStripTest, OneBalloonPerWorseningAndTheWorsePictureWins) {
  const QDateTime day = QDateTime(QDate(2017, 2, 5), QTime(1, 0));
  // A day before the due time the state is OK, so nothing reaches the tray.
  read(day.addDays(-1));  // OK: nothing to show
  EXPECT_TRUE(tray.isEmpty());
  read(day);                // WARNING
  // A reading in an unchanged state neither changes the picture nor shows another balloon, so only
  // two entries are logged.
  read(day.addSecs(3600));  // still WARNING: no news
  ASSERT_EQ(tray.size(), 2);
  EXPECT_EQ(tray.at(0), QStringLiteral("icon:warning"));
  EXPECT_TRUE(tray.at(1).startsWith(
      QStringLiteral("balloon:電子發票上傳期限將至|F0401 AB00000012 上傳期限 2017/02/05 23:59")));
  // A failure is worse than WARNING; seen, the state's picture comes back.
  window.taskFailed(QStringLiteral("INVUPLOAD"), {QStringLiteral("FTP連線失敗")});
  // Showing the window counts as seeing the failure, after which the picture falls back to the
  // warning one.
  window.showFromTray();
  EXPECT_EQ(tray.mid(2, 1), QStringList{QStringLiteral("icon:failure")});
  EXPECT_EQ(tray.last(), QStringLiteral("icon:warning"));
  // LATE: a balloon; a failure then leaves the late picture; better again: no balloon.
  tray.clear();
  // One day later, 01:00 is 1 h 0 min 1 s past the due second, shown as 1 hour. The three failed
  // uploads are named in the balloon.
  read(day.addDays(1), true, 3);
  window.taskFailed(QStringLiteral("INVUPLOAD"), {QStringLiteral("FTP連線失敗")});
  // With nothing waiting the state is OK, which is better, so no balloon is shown. The failure has
  // not been seen, so its picture replaces the late one.
  read(day.addDays(1).addSecs(60), false);
  ASSERT_EQ(tray.size(), 4) << tray.join('\n').toStdString();
  EXPECT_EQ(tray.at(0), QStringLiteral("icon:late"));
  EXPECT_EQ(tray.at(1), QStringLiteral("balloon:電子發票已逾上傳期限|F0401 AB00000012 已逾上傳期限 "
                                       "2017/02/05 23:59 (逾期 1 小時)\n上傳已連續失敗 3 次"));
  EXPECT_TRUE(tray.at(2).startsWith(QStringLiteral("balloon:INVUPLOAD 作業發生錯誤")));
  EXPECT_EQ(tray.at(3), QStringLiteral("icon:failure"));  // OK now, the failure still unseen
}

}  // namespace
}  // namespace dt::screens
