#include "screens/MainPanels.h"

#include "screens/Glyphs.h"
#include "screens/ScheduleGrid.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>

namespace dt::screens {

namespace {

constexpr int kMargin = 8;
constexpr int kPanelWidth = MainPanels::kClientWidth - 2 * kMargin;
const QColor kBlue(0, 0, 255);
const QColor kMaroon(128, 0, 0);

QLabel* label(QWidget* parent, const QString& text, int x, int y, const QString& name = {}) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  l->adjustSize();
  l->move(x, y);
  return l;
}

// A label whose caption is a value (server, database, status), of a fixed width.
template <typename Label = QLabel>
Label* valueLabel(QWidget* parent, const QString& name, int x, int y, int width,
                  const QColor& colour) {
  auto* l = new Label(parent);
  l->setObjectName(name);
  l->move(x, y);
  l->resize(width, l->fontMetrics().height() + 2);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, colour);
  l->setPalette(p);
  return l;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& text, QRect where) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  b->setGeometry(where);
  return b;
}

template <typename W>
W* named(W* widget, const QString& name, QRect where) {
  widget->setObjectName(name);
  widget->setGeometry(where);
  return widget;
}

QFont withFamilies(QStringList families, int pixels, bool bold) {
  QFont f;
  f.setFamilies(families);
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

}  // namespace

// Tahoma first for the Latin texts; the Chinese captions fall back to a Traditional Chinese
// face, as they do on a Taiwanese Windows.
QFont MainPanels::defaultFont() { return withFamilies({"Tahoma", "Noto Sans CJK TC"}, 11, false); }

QFont MainPanels::headerFont() {
  return withFamilies({"細明體", "PMingLiU", "MingLiU", "Noto Serif CJK TC", "Noto Sans CJK TC"},
                      15, true);
}

QFont MainPanels::statusFont() {
  return withFamilies({"細明體", "PMingLiU", "MingLiU", "Noto Sans CJK TC"}, 13, false);
}

MainPanels::MainPanels(QWidget* client) {
  buildHeader(client);
  settingsPanel = named(new QFrame(client), "settingsPanel", QRect(kMargin, 55, kPanelWidth, 162));
  settingsPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  buildConnectionRows();
  buildSelectionRows();
  buildButtonRow(client);
  buildScheduleArea(client);
  buildStatusStrip(client);
}

void MainPanels::buildHeader(QWidget* client) {
  headerPanel = named(new QFrame(client), "headerPanel", QRect(kMargin, 6, kPanelWidth, 39));
  headerPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  headerPanel->setAutoFillBackground(true);
  QPalette p = headerPanel->palette();
  p.setColor(QPalette::Window, QColor(58, 110, 165));
  headerPanel->setPalette(p);

  titleLabel = label(headerPanel, QStringLiteral("資料傳輸作業.."), 12, 0, "titleLabel");
  titleLabel->setFont(headerFont());
  titleLabel->setAttribute(Qt::WA_TranslucentBackground);
  QPalette lp = titleLabel->palette();
  lp.setColor(QPalette::WindowText, QColor(192, 192, 192));
  titleLabel->setPalette(lp);
  titleLabel->adjustSize();
  titleLabel->move(12, (39 - titleLabel->height()) / 2);
}

void MainPanels::buildConnectionRows() {
  struct Row {
    int top;
    const char* serverCaption;
    ElidedLabel** server;
    const char* serverName;
    ElidedLabel** database;
    const char* databaseName;
    QLabel** status;
    const char* statusName;
  };
  const Row rows[] = {
      {14, "遠端伺服器:", &remoteServer, "remoteServer", &remoteDatabase, "remoteDatabase",
       &remoteStatus, "remoteStatus"},
      {39, "本地伺服器:", &localServer, "localServer", &localDatabase, "localDatabase",
       &localStatus, "localStatus"},
  };
  for (const Row& r : rows) {
    label(settingsPanel, QString::fromUtf8(r.serverCaption), 10, r.top);
    *r.server = valueLabel<ElidedLabel>(settingsPanel, r.serverName, 78, r.top, 120, kBlue);
    label(settingsPanel, QStringLiteral("資料庫名稱:"), 205, r.top);
    *r.database = valueLabel<ElidedLabel>(settingsPanel, r.databaseName, 273, r.top, 120, kBlue);
    *r.status = valueLabel(settingsPanel, r.statusName, 416, r.top, 140, kMaroon);
    (*r.status)->setText(QStringLiteral("尚未連線"));
  }
}

void MainPanels::buildSelectionRows() {
  label(settingsPanel, QStringLiteral("資料分類:"), 10, 66);
  taskTypeBox = named(new QComboBox(settingsPanel), "taskTypeBox", QRect(78, 62, 201, 22));
  label(settingsPanel, QStringLiteral("資料項目:"), 10, 96);
  dataItemBox = named(new QComboBox(settingsPanel), "dataItemBox", QRect(78, 92, 201, 22));
  runNowButton =
      button(settingsPanel, "runNowButton", QStringLiteral("立即傳輸"), QRect(290, 90, 80, 25));

  label(settingsPanel, QStringLiteral("計  時  器:"), 10, 126);
  timerField = named(new QLineEdit(settingsPanel), "timerField", QRect(78, 122, 73, 21));
  label(settingsPanel, QStringLiteral("單位(分鐘)"), 156, 126);
  saveTimerButton = button(settingsPanel, "saveTimerButton", QStringLiteral("設      定"),
                           QRect(220, 120, 75, 25));
  testInvoiceField =
      named(new QLineEdit(settingsPanel), "testInvoiceField", QRect(300, 122, 105, 21));
  testInvoiceField->hide();

  taskQueueList =
      named(new QListWidget(settingsPanel), "taskQueueList", QRect(kPanelWidth - 148, 58, 140, 90));
}

void MainPanels::buildButtonRow(QWidget* client) {
  constexpr int top = 226;
  pauseResumeButton =
      button(client, "pauseResumeButton", QStringLiteral("暫   停"), QRect(kMargin, top, 90, 30));
  pauseResumeButton->setIcon(Glyphs::icon(Glyphs::Kind::Cross));
  startCaption = label(client, QStringLiteral("啟動時間  "), 106, top + 2, "startCaption");
  startTime = label(client, QString(), 166, top + 2, "startTime");
  startTime->resize(50, startCaption->height());
  lastTickCaption = label(client, QStringLiteral("上次排程  "), 106, top + 16, "lastTickCaption");
  lastTickTime = label(client, QString(), 166, top + 16, "lastTickTime");
  lastTickTime->resize(50, lastTickCaption->height());
  logButton = button(client, "logButton", QStringLiteral("傳輸紀錄"), QRect(318, top, 80, 30));
  parametersButton =
      button(client, "parametersButton", QStringLiteral("參數設定"), QRect(401, top, 80, 30));
  exitButton = button(client, "exitButton", QStringLiteral("離    開"), QRect(484, top, 80, 30));
}

void MainPanels::buildScheduleArea(QWidget* client) {
  // The schedule grid and its record buttons; the schedule editor fills and drives them.
  scheduleGrid = named(new ScheduleGrid(client), "scheduleGrid", QRect(kMargin, 272, 556, 121));

  const std::array<std::pair<const char*, Glyphs::Kind>, 9> buttons{{
      {"firstButton", Glyphs::Kind::First},
      {"priorButton", Glyphs::Kind::Prior},
      {"nextButton", Glyphs::Kind::Next},
      {"lastButton", Glyphs::Kind::Last},
      {"insertButton", Glyphs::Kind::Insert},
      {"deleteButton", Glyphs::Kind::Delete},
      {"editButton", Glyphs::Kind::Edit},
      {"cancelButton", Glyphs::Kind::Cancel},
      {"saveButton", Glyphs::Kind::Post},
  }};
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    auto* b = new QToolButton(client);
    b->setObjectName(QString::fromUtf8(buttons[i].first));
    b->setGeometry(kMargin + static_cast<int>(i) * 60, 399, 60, 25);
    b->setIcon(Glyphs::icon(buttons[i].second));
    b->setEnabled(false);
    recordButtons[i] = b;
  }
}

void MainPanels::buildStatusStrip(QWidget* client) {
  constexpr int top = 430;
  constexpr int wordWidth = 110;
  storeState = valueLabel(client, "storeState", kMargin, top, wordWidth, kMaroon);
  QFont bold = storeState->font();
  bold.setBold(true);
  storeState->setFont(bold);
  storeFigures = valueLabel<ElidedLabel>(client, "storeFigures", kMargin + wordWidth, top,
                                         kPanelWidth - wordWidth,
                                         client->palette().color(QPalette::WindowText));
}

void MainPanels::buildStatusBar(QStatusBar* bar) {
  bar->setObjectName("statusBar");
  bar->setFixedHeight(kStatusBarHeight);
  bar->setFont(statusFont());

  auto* container = new QWidget(bar);
  container->setFixedWidth(20);
  connectionButton = named(new QToolButton(container), "connectionButton", QRect(1, 2, 18, 18));
  connectionButton->setAutoRaise(true);
  connectionButton->setIcon(Glyphs::icon(Glyphs::Kind::Connect));
  connectionButton->setToolTip(QStringLiteral("伺服器連線狀態"));
  connectionButton->setEnabled(false);
  bar->addWidget(container);

  activityPanel = new QLabel(bar);
  activityPanel->setObjectName("activityPanel");
  bar->addWidget(activityPanel, 1);

  clockPanel = new QLabel(bar);
  clockPanel->setObjectName("clockPanel");
  clockPanel->setFixedWidth(130);
  bar->addPermanentWidget(clockPanel);
}

void MainPanels::stretchTo(int clientWidth) {
  const int width = clientWidth - 2 * kMargin;
  headerPanel->resize(width, headerPanel->height());
  settingsPanel->resize(width, settingsPanel->height());
  storeFigures->resize(width - storeFigures->x() + kMargin, storeFigures->height());
}

}  // namespace dt::screens
