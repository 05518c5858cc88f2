#pragma once

#include "config/SettingRules.h"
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

class SettingsGrid;

// The parameters dialog "參數設定": three pages of the configuration file's keys in a
// property grid. Leaving a page or confirming writes the page's keys and hands the new
// values to the running program at once. Opened on a PC without a configuration file, it
// is a first-time setup: every save then also bootstraps the local database and writes a
// start-log row.
class ParametersDialog : public QDialog {
  Q_OBJECT

 public:
  // The work of other parts that the first-time setup runs, and the window title.
  struct Hooks {
    std::function<void(db::Connection& local)> createOrUpgradeTables;  // the program's tables
    std::function<void(state::AppState&, const QString& remark)> writeStartLog;  // start log
    std::function<void(const QString& title)> setTitle;  // the main window's title
  };

  ParametersDialog(state::AppState& state, Hooks hooks, QWidget* parent = nullptr);

  void setErrorBox(std::function<void(const QString&)> box) { m_guard.setErrorBox(std::move(box)); }

  // Shows the rows of `page` with what the file holds; when there is no file, creates one
  // that names the new configurations' message version and marks a first-time setup.
  void loadPage(config::Page page);
  // Writes `page` and updates the running settings. False when the save was aborted
  // (message shown); a number row that is not a whole number raises ConfigError.
  bool savePage(config::Page page);

  // A click in the page list: saves the page shown, then loads the chosen one.
  void pageChosen();
  // 確定(&O): saves the page shown, reports, closes. 離開(&X): closes without saving.
  void confirm();
  void leave();

  // Whether this opening found no configuration file.
  bool isFirstSetup() const { return m_firstSetup; }
  config::Page shownPage() const { return m_page; }
  // Selects a page entry as the operator's click does (tests, keyboard).
  void choosePage(config::Page page);

  QLabel* heading = nullptr;
  QListWidget* pageList = nullptr;
  SettingsGrid* grid = nullptr;
  QPushButton* okButton = nullptr;
  QPushButton* exitButton = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void selectEntry(config::Page page);
  bool setUpNewDatabase();
  void applyTitle();

  state::AppState& m_state;
  Hooks m_hooks;
  DialogGuard m_guard;
  bool m_firstSetup = false;
  config::Page m_page = config::Page::None;
};

}  // namespace dt::screens
