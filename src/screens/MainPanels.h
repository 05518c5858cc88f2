#pragma once

#include "screens/ElidedLabel.h"

#include <QFont>
#include <QString>
#include <array>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStatusBar;
class QToolButton;
class QWidget;

namespace dt::screens {

class ScheduleGrid;

// The widgets of the main window, placed at their fixed positions on the client area. Each
// member's name is also its widget's object name, by which tests find it.
class MainPanels {
 public:
  static constexpr int kClientWidth = 580;
  static constexpr int kClientHeight = 479;
  static constexpr int kStatusBarHeight = 27;

  // Builds every panel onto `client`, which is the client area without the status bar.
  explicit MainPanels(QWidget* client);
  // The three panels of the status bar: connection indicator, activity text, clock.
  void buildStatusBar(QStatusBar* bar);
  // The header and settings panels follow the window's width.
  void stretchTo(int clientWidth);

  static QFont defaultFont();
  static QFont headerFont();
  static QFont statusFont();

  // Header panel.
  QFrame* headerPanel = nullptr;
  QLabel* titleLabel = nullptr;
  // Settings panel.
  QFrame* settingsPanel = nullptr;
  // The server and database names, shortened in the middle when too wide.
  ElidedLabel* remoteServer = nullptr;
  ElidedLabel* remoteDatabase = nullptr;
  QLabel* remoteStatus = nullptr;
  ElidedLabel* localServer = nullptr;
  ElidedLabel* localDatabase = nullptr;
  QLabel* localStatus = nullptr;
  QComboBox* taskTypeBox = nullptr;
  QComboBox* dataItemBox = nullptr;
  QPushButton* runNowButton = nullptr;
  QLineEdit* timerField = nullptr;
  QPushButton* saveTimerButton = nullptr;
  QLineEdit* testInvoiceField = nullptr;
  QListWidget* taskQueueList = nullptr;
  // Button row.
  QPushButton* pauseResumeButton = nullptr;
  QLabel* startCaption = nullptr;
  QLabel* startTime = nullptr;
  QLabel* lastTickCaption = nullptr;
  QLabel* lastTickTime = nullptr;
  QPushButton* logButton = nullptr;
  QPushButton* parametersButton = nullptr;
  QPushButton* exitButton = nullptr;
  // Schedule editor area: the grid and the record buttons first, prior, next, last, insert,
  // delete, edit, cancel, save.
  ScheduleGrid* scheduleGrid = nullptr;
  std::array<QToolButton*, 9> recordButtons{};
  // The store's status strip below them: the state word in its colour, then its figures.
  QLabel* storeState = nullptr;
  ElidedLabel* storeFigures = nullptr;
  // Status bar.
  QToolButton* connectionButton = nullptr;
  QLabel* activityPanel = nullptr;
  QLabel* clockPanel = nullptr;

 private:
  void buildHeader(QWidget* client);
  void buildConnectionRows();
  void buildSelectionRows();
  void buildButtonRow(QWidget* client);
  void buildScheduleArea(QWidget* client);
  void buildStatusStrip(QWidget* client);
};

}  // namespace dt::screens
