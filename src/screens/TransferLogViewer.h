#pragma once

#include "screens/DatasetModel.h"
#include "screens/DialogGuard.h"

#include <QDialog>
#include <array>
#include <functional>

class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;

namespace dt::state {
class AppState;
}

namespace dt::screens {

class PasswordDialog;

// The transfer log viewer "視窗": the status rows of s_dtlog, the newest history rows of
// s_dtlog2, the last month of the invoice log and the newest rows of the document log
// s_dtlog3 (its error kinds in red) on four pages. Rows of the first two
// can be deleted once the administrator password has been given in this showing. The page
// last shown stays chosen for the next showing.
class TransferLogViewer : public QDialog {
  Q_OBJECT

 public:
  enum Page { StandardPage = 0, HistoryPage = 1, InvoicePage = 2, DocumentPage = 3 };

  TransferLogViewer(state::AppState& state, PasswordDialog& password, QWidget* parent = nullptr);

  void setErrorBox(std::function<void(const QString&)> box) { m_guard.setErrorBox(std::move(box)); }
  // 重 傳(&R): what the hidden re-send button opens (the re-send dialog, modally).
  void setResendHandler(std::function<void()> handler) { m_resend = std::move(handler); }

  // The standard log of page 1 with its cursor on the grid's current row, for the re-send
  // dialog; null before page 1 was loaded. After posting to it, call standardLogChanged().
  db::Dataset* standardLog();
  void standardLogChanged();

  // Page 1's statement, run at every showing.
  void loadStandardLog();
  // Another page chosen: pages 2, 3 and 4 reload; delete is off on pages 3 and 4.
  void pageChanged();
  // 刪 除(&D): the password once per showing, then the current row of page 1 or 2.
  void deleteCurrentRow();
  // 離 開(&X) and 重 傳(&R).
  void leave();
  void resend();

  bool deleteAllowed() const { return m_deleteAllowed; }
  DatasetModel& model(Page page) { return *m_models.at(page); }
  QTableView& grid(Page page) { return *m_grids.at(page); }

  QLabel* title = nullptr;
  QTabWidget* pages = nullptr;
  QPushButton* resendButton = nullptr;  // 重 傳(&R), hidden
  QPushButton* deleteButton = nullptr;  // 刪 除(&D)
  QPushButton* closeButton = nullptr;   // 離 開(&X)

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildPage(Page page, const QString& caption, DatasetModel* model);
  void load(Page page, const QString& table, const QString& sql);
  int currentRow(Page page) const;
  void fitColumns(Page page);

  state::AppState& m_state;
  PasswordDialog& m_password;
  DialogGuard m_guard;
  std::function<void()> m_resend;
  std::array<DatasetModel*, 4> m_models{};
  std::array<QTableView*, 4> m_grids{};
  bool m_deleteAllowed = false;
};

}  // namespace dt::screens
