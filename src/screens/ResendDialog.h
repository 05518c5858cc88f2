#pragma once

#include "screens/DialogGuard.h"

#include <QDateTime>
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace dt::state {
class AppState;
}

namespace dt::screens {

class TransferLogViewer;

// The re-send dialog "時間選擇", opened modally by the log viewer's hidden re-send button.
// The upper buttons move the recorded last transfer time (trndt) of the viewer's current
// standard-log row back by a fixed amount, or to the start of today, and close. The lower
// half files a sales slip transfer request for the next run-now: the slip must be a
// confirmed slip of this store.
class ResendDialog : public QDialog {
  Q_OBJECT

 public:
  ResendDialog(state::AppState& state, TransferLogViewer& log, QWidget* parent = nullptr);

  void setErrorBox(std::function<void(const QString&)> box) { m_guard.setErrorBox(std::move(box)); }

  // 6 小時前, 12 小時前, 1 天前, 3 天前, 今日.
  void backSixHours();
  void backTwelveHours();
  void backOneDay();
  void backThreeDays();
  void backToToday();
  // 確定: the slip in slipField, exactly as typed, must be found ("  查無此單號!!  " when
  // not, the dialog stays open); then the request is filed, trimmed, and the dialog closes.
  void requestSlip();
  // 離開.
  void leave();

  QLabel* title = nullptr;
  QPushButton* sixHoursButton = nullptr;
  QPushButton* twelveHoursButton = nullptr;
  QPushButton* oneDayButton = nullptr;
  QPushButton* threeDaysButton = nullptr;
  QPushButton* todayButton = nullptr;
  QLineEdit* slipField = nullptr;
  QPushButton* slipButton = nullptr;
  QPushButton* exitButton = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QPushButton* timeButton(const QString& caption, const char* name);
  // Writes newTime(old trndt) into the viewer's current standard-log row, when it has one,
  // and closes; a database error leaves the dialog open.
  void changeTime(const std::function<QDateTime(const QDateTime&)>& newTime);

  state::AppState& m_state;
  TransferLogViewer& m_log;
  DialogGuard m_guard;
};

// `time` moved back by `seconds` as calendar arithmetic: no daylight-saving rule of this
// computer shifts it. A null time counts from the date-time zero, 1899-12-30 00:00.
QDateTime movedBack(const QDateTime& time, qint64 seconds);

}  // namespace dt::screens
