#pragma once

#include "screens/DialogGuard.h"

#include <QDialog>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

namespace dt::db {
class Connection;
}
namespace dt::state {
class AppState;
}

namespace dt::screens {

class ParmGrid;

// The parameters dialog "參數設定": two pages of the configuration file's keys in a
// property grid. Leaving a page or confirming writes the page's keys and hands the new
// values to the running program at once. Opened on a PC without a configuration file, it
// is a first-time setup: every save then also bootstraps the local database and writes a
// start-log row.
class TFrmParm : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kParamPage = 1;  // 參數設定
  static constexpr int kEInvPage = 2;   // 電子發票

  // The work of other parts that the first-time setup runs, and the window title.
  struct Hooks {
    std::function<void(db::Connection& local)> chkTable;                     // schema bootstrap
    std::function<void(state::AppState&, const QString& str)> saveFirstLog;  // start log
    std::function<void(const QString& title)> setTitle;                      // main window's title
  };

  TFrmParm(state::AppState& state, Hooks hooks, QWidget* parent = nullptr);

  void setErrorBox(std::function<void(const QString&)> box) { m_guard.setErrorBox(std::move(box)); }

  // Builds the rows of page `stab` ("參數設定" or "電子發票") from the file; creates an
  // empty file and marks a first-time setup when there is none.
  void LoadParam(const QString& stab);
  // Writes page `stab` and updates the running program. False when the save was aborted
  // (message shown); a number row that is not a whole number raises ConfigError.
  bool SaveParm(const QString& stab);

  // A click in the page list: saves the page shown, then loads the chosen one.
  void ListBox1Click();
  // 確定(&O): saves the page shown, reports, closes. 離開(&X): closes without saving.
  void BtnOKClick();
  void BtnExitClick();

  bool blFirst() const { return m_blFirst; }
  int pageMark() const { return m_page; }
  // Selects a page entry as the operator's click does (tests, keyboard).
  void choosePage(const QString& stab);

  QLabel* Heading = nullptr;
  QListWidget* ListBox1 = nullptr;
  ParmGrid* VGrid = nullptr;
  QPushButton* BtnOK = nullptr;
  QPushButton* BtnExit = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  static QString pageName(int mark);
  void selectEntry(int mark);
  bool firstTimeSetup();
  void applyTitle();

  state::AppState& m_state;
  Hooks m_hooks;
  DialogGuard m_guard;
  bool m_blFirst = false;
  int m_page = 0;
};

}  // namespace dt::screens
