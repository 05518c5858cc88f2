/*
 * A dialog that moves back the trndt value of the row currently chosen on TFrmDTlog's standard
 * log, or files a request for one sales slip by its number. Each time button builds a function
 * from the old time to the new one and hands it to changeTime. changeTime edits and posts the row
 * inside the guard, tells the log viewer to refresh, and closes the dialog when the guard reports
 * the step done. The slip path closes only after the slip number is found.
 */
#include "screens/TFrmTimeSelect.h"

#include "clock/ServerClock.h"
#include "db/Dataset.h"
#include "screens/DialogParts.h"
#include "screens/TFrmDTlog.h"
#include "screens/WorkAreaCenter.h"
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

// Offsets are counted in seconds because movedBack takes seconds.
constexpr qint64 kHour = 3600;
constexpr qint64 kDay = 24 * kHour;

}  // namespace

// Subtracts on the wall-clock reading, not on the instant. The date and time are read as UTC,
// moved back, then given the original zone again, so a daylight-saving change in between never
// adds or drops an hour. For example, 10:00 moved back 6 hours gives 04:00 the same day. An
// invalid time starts from the fixed base date in the code.
QDateTime movedBack(const QDateTime& time, qint64 seconds) {
  const QDateTime from = time.isValid() ? time : QDateTime(QDate(1899, 12, 30), QTime(0, 0));
  const QDateTime wall = QDateTime(from.date(), from.time(), QTimeZone::utc()).addSecs(-seconds);
  return QDateTime(wall.date(), wall.time(), from.timeZone());
}

TFrmTimeSelect::TFrmTimeSelect(state::AppState& state, TFrmDTlog& log, QWidget* parent)
    : QDialog(parent), m_state(state), m_log(log), m_guard(state.op) {
  setUpFixedDialog(*this, "FrmTimeSelect", QStringLiteral("時間選擇"));

  TitleBand = titleBand(QStringLiteral("資料重新傳送選擇.."), this);

  auto* times = new QGroupBox(this);
  auto* timeRow = new QHBoxLayout(times);
  Btn1 = timeButton(QStringLiteral("6 小時前"), "Btn1");
  Btn2 = timeButton(QStringLiteral("12 小時前"), "Btn2");
  Btn3 = timeButton(QStringLiteral("1 天前"), "Btn3");
  Btn4 = timeButton(QStringLiteral("3 天前"), "Btn4");
  Btn5 = timeButton(QStringLiteral("今日"), "Btn5");
  for (QPushButton* b : {Btn1, Btn2, Btn3, Btn4, Btn5}) timeRow->addWidget(b);

  auto* slip = new QGroupBox(this);
  auto* slipRow = new QHBoxLayout(slip);
  auto* caption = new QLabel(QStringLiteral("銷貨單號"), slip);
  EditSalno = new QLineEdit(QStringLiteral("SA"), slip);
  EditSalno->setObjectName(QStringLiteral("EditSalno"));
  BtnSalno = dialogButton(QStringLiteral("確定"), "BtnSalno", slip);
  BtnExit = dialogButton(QStringLiteral("離開"), "BtnExit", slip);
  slipRow->addWidget(caption);
  slipRow->addWidget(EditSalno, 1);
  slipRow->addWidget(BtnSalno);
  slipRow->addWidget(BtnExit);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(TitleBand);
  layout->addWidget(times);
  layout->addWidget(slip);
  setFixedSize(470, 190);

  connect(Btn1, &QPushButton::clicked, this, [this] { Btn1Click(); });
  connect(Btn2, &QPushButton::clicked, this, [this] { Btn2Click(); });
  connect(Btn3, &QPushButton::clicked, this, [this] { Btn3Click(); });
  connect(Btn4, &QPushButton::clicked, this, [this] { Btn4Click(); });
  connect(Btn5, &QPushButton::clicked, this, [this] { Btn5Click(); });
  connect(BtnSalno, &QPushButton::clicked, this, [this] { BtnSalnoClick(); });
  connect(BtnExit, &QPushButton::clicked, this, [this] { BtnExitClick(); });
}

QPushButton* TFrmTimeSelect::timeButton(const QString& caption, const char* name) {
  QPushButton* button = dialogButton(caption, name, this);
  button->setMinimumSize(80, 60);
  return button;
}

void TFrmTimeSelect::changeTime(const std::function<QDateTime(const QDateTime&)>& newTime) {
  const bool done = m_guard.run([&] {
    db::Dataset* current = m_log.standardLog();
    // With no loaded log, or an empty one, nothing is edited.
    if (current == nullptr || current->isEmpty()) return;
    const QString trndt = QStringLiteral("trndt");
    current->edit();
    // The stored value passes through serverDateTime before the offset is applied, and the result
    // is written back into the same trndt field.
    current->setValue(trndt, newTime(clock::serverDateTime(current->value(trndt))));
    current->post();
    // Posting alone does not update the viewer's grid; this call refreshes it and keeps its
    // current row.
    m_log.standardLogChanged();
  });
  // When run does not report done, the dialog stays open so the operator can try again.
  if (done) close();
}

void TFrmTimeSelect::Btn1Click() {
  changeTime([](const QDateTime& t) { return movedBack(t, 6 * kHour); });
}

void TFrmTimeSelect::Btn2Click() {
  changeTime([](const QDateTime& t) { return movedBack(t, 12 * kHour); });
}

void TFrmTimeSelect::Btn3Click() {
  changeTime([](const QDateTime& t) { return movedBack(t, kDay); });
}

void TFrmTimeSelect::Btn4Click() {
  changeTime([](const QDateTime& t) { return movedBack(t, 3 * kDay); });
}

void TFrmTimeSelect::Btn5Click() {
  // 今日 ignores the old time and sets midnight at the start of today's date, as given by AppState's
  // clock.
  changeTime([this](const QDateTime&) { return QDateTime(m_state.now().date(), QTime(0, 0)); });
}

void TFrmTimeSelect::BtnSalnoClick() {
  m_guard.run([this] {
    // An unknown slip number only shows an error, and the dialog stays open for a corrected
    // number.
    if (!transfer::confirmedSlipExists(m_state, EditSalno->text())) {
      m_state.op.error(QStringLiteral("  查無此單號!!  "));
      return;
    }
    transfer::fileRequest(m_state, EditSalno->text());
    close();
  });
}

void TFrmTimeSelect::BtnExitClick() { close(); }

void TFrmTimeSelect::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous show from the window system does not move the dialog.
  if (event->spontaneous()) return;
  workareacenter(*this);
}

}  // namespace dt::screens
