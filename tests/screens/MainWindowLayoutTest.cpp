// The main window's controls: names, captions, places, colours and starting states.
#include "ScreensTestSupport.h"
#include "screens/MainWindow.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>

namespace dt::screens {
namespace {

class MainWindowLayoutTest : public ::testing::Test {
 protected:
  template <typename W = QWidget>
  W* find(const char* name) {
    W* w = window.findChild<W*>(QString::fromUtf8(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  int labelsWithText(const QString& text) {
    int count = 0;
    for (QLabel* l : window.findChildren<QLabel*>()) {
      count += l->text() == text ? 1 : 0;
    }
    return count;
  }
  QColor textColour(const char* name) { return find(name)->palette().color(QPalette::WindowText); }

  test::MessageRecorder op;
  MainWindow window{op};
};

TEST_F(MainWindowLayoutTest, ClientAreaAndPanelsSitWhereTheOperatorKnowsThem) {
  EXPECT_EQ(window.size(), QSize(580, 479));
  struct Place {
    const char* name;
    QRect rect;
  };
  const Place places[] = {
      {"headerPanel", QRect(8, 6, 564, 39)},
      {"settingsPanel", QRect(8, 55, 564, 162)},
      {"scheduleGrid", QRect(8, 272, 556, 121)},
  };
  for (const Place& p : places) {
    QWidget* w = find(p.name);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->mapTo(window.centralWidget(), QPoint(0, 0)), p.rect.topLeft()) << p.name;
    EXPECT_EQ(w->size(), p.rect.size()) << p.name;
  }
  EXPECT_EQ(window.centralWidget()->mapTo(&window, QPoint(0, 0)), QPoint(0, 0));
  EXPECT_EQ(find<QStatusBar>("statusBar")->height(), 27);
  EXPECT_EQ(find("headerPanel")->palette().color(QPalette::Window), QColor(58, 110, 165));
}

TEST_F(MainWindowLayoutTest, PanelsStretchWithTheWindowWidth) {
  window.show();
  window.resize(700, 455);
  EXPECT_EQ(find("headerPanel")->width(), 684);
  EXPECT_EQ(find("settingsPanel")->width(), 684);
}

TEST_F(MainWindowLayoutTest, CaptionsOfButtonsAndNamedLabels) {
  struct Caption {
    const char* name;
    const char* text;
  };
  const Caption captions[] = {
      {"titleLabel", "資料傳輸作業.."},  {"remoteStatus", "尚未連線"},
      {"localStatus", "尚未連線"},       {"runNowButton", "立即傳輸"},
      {"saveTimerButton", "設      定"}, {"pauseResumeButton", "暫   停"},
      {"startCaption", "啟動時間  "},    {"lastTickCaption", "上次排程  "},
      {"logButton", "傳輸紀錄"},         {"parametersButton", "參數設定"},
      {"exitButton", "離    開"},
  };
  for (const Caption& c : captions) {
    QWidget* w = find(c.name);
    ASSERT_NE(w, nullptr);
    const QString text = w->property("text").toString();
    EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.name;
  }
  for (const char* name : {"remoteServer", "remoteDatabase", "localServer", "localDatabase",
                           "startTime", "lastTickTime"}) {
    EXPECT_EQ(find<QLabel>(name)->text(), QString()) << name;
  }
}

TEST_F(MainWindowLayoutTest, FixedLabelsOfTheSettingsPanel) {
  struct Fixed {
    const char* text;
    int count;
  };
  const Fixed labels[] = {
      {"遠端伺服器:", 1}, {"本地伺服器:", 1}, {"資料庫名稱:", 2}, {"資料分類:", 1},
      {"資料項目:", 1},   {"計  時  器:", 1}, {"單位(分鐘)", 1},
  };
  for (const Fixed& l : labels) {
    EXPECT_EQ(labelsWithText(QString::fromUtf8(l.text)), l.count) << l.text;
  }
}

TEST_F(MainWindowLayoutTest, RowsOfTheSettingsPanel) {
  EXPECT_EQ(find("remoteServer")->y(), 14);
  EXPECT_EQ(find("remoteStatus")->y(), 14);
  EXPECT_EQ(find("localServer")->y(), 39);
  EXPECT_EQ(find("localStatus")->y(), 39);
  EXPECT_EQ(find("taskTypeBox")->geometry().topLeft().y(), 62);
  EXPECT_EQ(find("taskTypeBox")->width(), 201);
  EXPECT_EQ(find("dataItemBox")->y(), 92);
  EXPECT_EQ(find("dataItemBox")->width(), 201);
  EXPECT_EQ(find("timerField")->y(), 122);
  EXPECT_EQ(find("timerField")->width(), 73);
  QWidget* queue = find("taskQueueList");
  EXPECT_EQ(queue->geometry(), QRect(564 - 148, 58, 140, 90));
  EXPECT_EQ(queue->parentWidget(), find("settingsPanel"));
  for (const char* name : {"pauseResumeButton", "logButton", "parametersButton", "exitButton"}) {
    EXPECT_EQ(find(name)->y(), 226) << name;
  }
}

TEST_F(MainWindowLayoutTest, ColoursAndStartingStates) {
  for (const char* name : {"remoteServer", "remoteDatabase", "localServer", "localDatabase"}) {
    EXPECT_EQ(textColour(name), QColor(0, 0, 255)) << name;
  }
  EXPECT_EQ(textColour("remoteStatus"), QColor(128, 0, 0));
  EXPECT_EQ(textColour("localStatus"), QColor(128, 0, 0));
  EXPECT_EQ(textColour("titleLabel"), QColor(192, 192, 192));
  EXPECT_TRUE(find<QLabel>("titleLabel")->font().bold());
  EXPECT_EQ(find<QLabel>("titleLabel")->font().pixelSize(), 15);
  EXPECT_TRUE(find<QLineEdit>("testInvoiceField")->isHidden());
  EXPECT_EQ(find<QListWidget>("taskQueueList")->count(), 0);
  EXPECT_EQ(find<QComboBox>("taskTypeBox")->count(), 0);

  QToolButton* indicator = find<QToolButton>("connectionButton");
  EXPECT_FALSE(indicator->isEnabled());
  EXPECT_EQ(indicator->toolTip(), QStringLiteral("伺服器連線狀態"));
  EXPECT_EQ(indicator->parentWidget()->width(), 20);
  EXPECT_EQ(find("clockPanel")->width(), 130);
  EXPECT_EQ(find("statusBar")->font().pixelSize(), 13);
  EXPECT_FALSE(find<QPushButton>("pauseResumeButton")->icon().isNull());
}

TEST_F(MainWindowLayoutTest, NineRecordButtonsInOneDisabledRow) {
  const char* names[] = {"firstButton", "priorButton",  "nextButton",
                         "lastButton",  "insertButton", "deleteButton",
                         "editButton",  "cancelButton", "saveButton"};
  int left = 8;
  for (const char* name : names) {
    QToolButton* b = find<QToolButton>(name);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->geometry().topLeft(), QPoint(left, 399)) << name;
    EXPECT_EQ(b->width(), 60) << name;
    EXPECT_FALSE(b->isEnabled()) << name;
    EXPECT_TRUE(b->text().isEmpty()) << name;
    left += 60;
  }
}

TEST_F(MainWindowLayoutTest, DataItemsBeforeTheFirstConnection) {
  QComboBox* items = find<QComboBox>("dataItemBox");
  const QStringList codes = {"DATA3100", "DATA1500", "DATA1100", "DATA5500",
                             "STOK1500", "PURM0000", "STOK3200", "PAPM0000"};
  ASSERT_EQ(items->count(), codes.size());
  for (int i = 0; i < codes.size(); ++i) {
    EXPECT_EQ(items->itemData(i).toString(), codes[i]);
  }
  EXPECT_EQ(items->itemText(0), QStringLiteral("系統公用資料"));
  EXPECT_EQ(items->itemText(7), QStringLiteral("應付帳款"));
  EXPECT_EQ(items->currentIndex(), -1);
  EXPECT_EQ(window.chosenDataItem(), QString());
}

}  // namespace
}  // namespace dt::screens
