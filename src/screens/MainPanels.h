#pragma once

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

// The widgets of the main window, placed at their fixed positions on the client area. The
// members carry the window's own control names (they are also the widgets' object names), so
// the code that drives them reads like the rest of the program.
class MainPanels {
 public:
  static constexpr int kClientWidth = 580;
  static constexpr int kClientHeight = 455;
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
  QFrame* Panel6 = nullptr;
  QLabel* Labela = nullptr;
  // Settings panel.
  QFrame* Panel2 = nullptr;
  QLabel* SvrIP1 = nullptr;
  QLabel* dbnm1 = nullptr;
  QLabel* csts1 = nullptr;
  QLabel* SvrIP2 = nullptr;
  QLabel* dbnm2 = nullptr;
  QLabel* csts2 = nullptr;
  QComboBox* ComboDataTP = nullptr;
  QComboBox* ComboData = nullptr;
  QPushButton* BtnDT = nullptr;
  QLineEdit* OUTEdit = nullptr;
  QPushButton* cxButton1 = nullptr;
  QLineEdit* edINV = nullptr;
  QListWidget* lbTask = nullptr;
  // Button row.
  QPushButton* BitBtn1 = nullptr;
  QLabel* Label10 = nullptr;
  QLabel* firstTM = nullptr;
  QLabel* Label11 = nullptr;
  QLabel* lastTM = nullptr;
  QPushButton* BtnLog = nullptr;
  QPushButton* BtnPar = nullptr;
  QPushButton* BtnExit = nullptr;
  // Schedule editor area: the grid and the record buttons first, prior, next, last, insert,
  // delete, edit, cancel, save.
  ScheduleGrid* cxGrid1 = nullptr;
  std::array<QToolButton*, 9> recordButtons{};
  // Status bar.
  QToolButton* btnConnectStatus = nullptr;
  QLabel* activityPanel = nullptr;
  QLabel* clockPanel = nullptr;

 private:
  void buildHeader(QWidget* client);
  void buildConnectionRows();
  void buildSelectionRows();
  void buildButtonRow(QWidget* client);
  void buildScheduleArea(QWidget* client);
};

}  // namespace dt::screens
