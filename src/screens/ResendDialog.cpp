/*
 * Implements the re-send dialog. Each time button hands changeTime a function of the old trndt.
 * changeTime edits, sets and posts the log viewer's current standard-log row inside m_guard, then
 * tells the viewer, and closes only when the guard reports success. requestSlip also runs inside
 * the guard: it checks that the slip exists and files a transfer request. Every show made by the
 * program centres the dialog.
 */
#include "screens/ResendDialog.h"

#include "clock/ServerClock.h"
#include "db/Dataset.h"
#include "screens/CentreOnScreen.h"
#include "screens/DialogParts.h"
#include "screens/TransferLogViewer.h"
#include "state/AppState.h"
#include "transfer/TransferRequest.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimeZone>
#include <QVBoxLayout>

namespace dt::screens {

namespace {

constexpr qint64 kHour = 3600;
constexpr qint64 kDay = 24 * kHour;

}  // namespace

QDateTime movedBack(const QDateTime& time, qint64 seconds) {
  const QDateTime from = time.isValid() ? time : QDateTime(QDate(1899, 12, 30), QTime(0, 0));
  // The wall-clock date and time are reinterpreted as UTC, moved, then stamped back with the
  // original zone. Example: 10:00 on one day minus 12 hours gives 22:00 the day before, whatever
  // daylight-saving changes lie between.
  const QDateTime wall = QDateTime(from.date(), from.time(), QTimeZone::utc()).addSecs(-seconds);
  return QDateTime(wall.date(), wall.time(), from.timeZone());
}

ResendDialog::ResendDialog(state::AppState& state, TransferLogViewer& log, QWidget* parent)
    : QDialog(parent), m_state(state), m_log(log), m_guard(state.op) {
  setUpFixedDialog(*this, "resendDialog", QStringLiteral("時間選擇"));

  title = titleBand(QStringLiteral("資料重新傳送選擇.."), this);

  auto* times = new QGroupBox(this);
  auto* timeRow = new QHBoxLayout(times);
  sixHoursButton = timeButton(QStringLiteral("6 小時前"), "sixHoursButton");
  twelveHoursButton = timeButton(QStringLiteral("12 小時前"), "twelveHoursButton");
  oneDayButton = timeButton(QStringLiteral("1 天前"), "oneDayButton");
  threeDaysButton = timeButton(QStringLiteral("3 天前"), "threeDaysButton");
  todayButton = timeButton(QStringLiteral("今日"), "todayButton");
  for (QPushButton* b :
       {sixHoursButton, twelveHoursButton, oneDayButton, threeDaysButton, todayButton})
    timeRow->addWidget(b);

  auto* slip = new QGroupBox(this);
  auto* slipRow = new QHBoxLayout(slip);
  auto* caption = new QLabel(QStringLiteral("銷貨單號"), slip);
  // The slip field starts out holding "SA" for the operator to complete.
  slipField = new QLineEdit(QStringLiteral("SA"), slip);
  slipField->setObjectName(QStringLiteral("slipField"));
  slipButton = dialogButton(QStringLiteral("確定"), "slipButton", slip);
  exitButton = dialogButton(QStringLiteral("離開"), "exitButton", slip);
  slipRow->addWidget(caption);
  slipRow->addWidget(slipField, 1);
  slipRow->addWidget(slipButton);
  slipRow->addWidget(exitButton);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title);
  layout->addWidget(times);
  layout->addWidget(slip);
  setFixedSize(470, 190);

  connect(sixHoursButton, &QPushButton::clicked, this, [this] { backSixHours(); });
  connect(twelveHoursButton, &QPushButton::clicked, this, [this] { backTwelveHours(); });
  connect(oneDayButton, &QPushButton::clicked, this, [this] { backOneDay(); });
  connect(threeDaysButton, &QPushButton::clicked, this, [this] { backThreeDays(); });
  connect(todayButton, &QPushButton::clicked, this, [this] { backToToday(); });
  connect(slipButton, &QPushButton::clicked, this, [this] { requestSlip(); });
  connect(exitButton, &QPushButton::clicked, this, [this] { leave(); });
}

QPushButton* ResendDialog::timeButton(const QString& caption, const char* name) {
  QPushButton* button = dialogButton(caption, name, this);
  // The minimum size makes the five time buttons larger than the two slip-row buttons.
  button->setMinimumSize(80, 60);
  return button;
}

void ResendDialog::changeTime(const std::function<QDateTime(const QDateTime&)>& newTime) {
  // The dialog closes only when run reports true. The early return for a missing or empty log
  // leaves the row untouched.
  const bool done = m_guard.run([&] {
    db::Dataset* current = m_log.standardLog();
    if (current == nullptr || current->isEmpty()) return;
    const QString trndt = QStringLiteral("trndt");
    current->edit();
    // The stored value is read through serverDateTime before newTime sees it. post writes the row,
    // and standardLogChanged lets the viewer refresh.
    current->setValue(trndt, newTime(clock::serverDateTime(current->value(trndt))));
    current->post();
    m_log.standardLogChanged();
  });
  if (done) close();
}

void ResendDialog::backSixHours() {
  changeTime([](const QDateTime& t) { return movedBack(t, 6 * kHour); });
}

void ResendDialog::backTwelveHours() {
  changeTime([](const QDateTime& t) { return movedBack(t, 12 * kHour); });
}

void ResendDialog::backOneDay() {
  changeTime([](const QDateTime& t) { return movedBack(t, kDay); });
}

void ResendDialog::backThreeDays() {
  changeTime([](const QDateTime& t) { return movedBack(t, 3 * kDay); });
}

void ResendDialog::backToToday() {
  // Ignores the old value: the result is midnight at the start of m_state.now()'s date.
  changeTime([this](const QDateTime&) { return QDateTime(m_state.now().date(), QTime(0, 0)); });
}

void ResendDialog::requestSlip() {
  m_guard.run([this] {
    if (!transfer::confirmedSlipExists(m_state, slipField->text())) {
      m_state.op.error(QStringLiteral("  查無此單號!!  "));
      return;
    }
    // close comes after the filing inside the guarded block, so a filing that does not return
    // normally leaves the dialog open.
    transfer::fileRequest(m_state, slipField->text());
    close();
  });
}

void ResendDialog::leave() { close(); }

void ResendDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Window-system shows, such as a restore, do not recentre the dialog.
  if (event->spontaneous()) return;
  centreOnScreen(*this);
}

}  // namespace dt::screens
