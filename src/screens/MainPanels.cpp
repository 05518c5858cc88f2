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

// A label whose caption is a value (server, database, status): wide enough for the value.
QLabel* valueLabel(QWidget* parent, const QString& name, int x, int y, int width,
                   const QColor& colour) {
  auto* l = label(parent, QString(), x, y, name);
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
  Panel2 = named(new QFrame(client), "Panel2", QRect(kMargin, 55, kPanelWidth, 162));
  Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
  buildConnectionRows();
  buildSelectionRows();
  buildButtonRow(client);
  buildScheduleArea(client);
}

void MainPanels::buildHeader(QWidget* client) {
  Panel6 = named(new QFrame(client), "Panel6", QRect(kMargin, 6, kPanelWidth, 39));
  Panel6->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel6->setAutoFillBackground(true);
  QPalette p = Panel6->palette();
  p.setColor(QPalette::Window, QColor(58, 110, 165));
  Panel6->setPalette(p);

  Labela = label(Panel6, QStringLiteral("資料傳輸作業.."), 12, 0, "Labela");
  Labela->setFont(headerFont());
  Labela->setAttribute(Qt::WA_TranslucentBackground);
  QPalette lp = Labela->palette();
  lp.setColor(QPalette::WindowText, QColor(192, 192, 192));
  Labela->setPalette(lp);
  Labela->adjustSize();
  Labela->move(12, (39 - Labela->height()) / 2);
}

void MainPanels::buildConnectionRows() {
  struct Row {
    int top;
    const char* serverCaption;
    QLabel** server;
    const char* serverName;
    QLabel** database;
    const char* databaseName;
    QLabel** status;
    const char* statusName;
  };
  const Row rows[] = {
      {14, "遠端伺服器:", &SvrIP1, "SvrIP1", &dbnm1, "dbnm1", &csts1, "csts1"},
      {39, "本地伺服器:", &SvrIP2, "SvrIP2", &dbnm2, "dbnm2", &csts2, "csts2"},
  };
  for (const Row& r : rows) {
    label(Panel2, QString::fromUtf8(r.serverCaption), 10, r.top);
    *r.server = valueLabel(Panel2, r.serverName, 78, r.top, 120, kBlue);
    label(Panel2, QStringLiteral("資料庫名稱:"), 205, r.top);
    *r.database = valueLabel(Panel2, r.databaseName, 273, r.top, 120, kBlue);
    *r.status = valueLabel(Panel2, r.statusName, 416, r.top, 140, kMaroon);
    (*r.status)->setText(QStringLiteral("尚未連線"));
  }
}

void MainPanels::buildSelectionRows() {
  label(Panel2, QStringLiteral("資料分類:"), 10, 66);
  ComboDataTP = named(new QComboBox(Panel2), "ComboDataTP", QRect(78, 62, 201, 22));
  label(Panel2, QStringLiteral("資料項目:"), 10, 96);
  ComboData = named(new QComboBox(Panel2), "ComboData", QRect(78, 92, 201, 22));
  BtnDT = button(Panel2, "BtnDT", QStringLiteral("立即傳輸"), QRect(290, 90, 80, 25));

  label(Panel2, QStringLiteral("計  時  器:"), 10, 126);
  OUTEdit = named(new QLineEdit(Panel2), "OUTEdit", QRect(78, 122, 73, 21));
  label(Panel2, QStringLiteral("單位(分鐘)"), 156, 126);
  cxButton1 = button(Panel2, "cxButton1", QStringLiteral("設      定"), QRect(220, 120, 75, 25));
  edINV = named(new QLineEdit(Panel2), "edINV", QRect(300, 122, 105, 21));
  edINV->hide();

  lbTask = named(new QListWidget(Panel2), "lbTask", QRect(kPanelWidth - 148, 58, 140, 90));
}

void MainPanels::buildButtonRow(QWidget* client) {
  constexpr int top = 226;
  BitBtn1 = button(client, "BitBtn1", QStringLiteral("暫   停"), QRect(kMargin, top, 90, 30));
  BitBtn1->setIcon(Glyphs::icon(Glyphs::Kind::Cross));
  Label10 = label(client, QStringLiteral("啟動時間  "), 106, top + 2, "Label10");
  firstTM = label(client, QString(), 166, top + 2, "firstTM");
  firstTM->resize(50, Label10->height());
  Label11 = label(client, QStringLiteral("上次排程  "), 106, top + 16, "Label11");
  lastTM = label(client, QString(), 166, top + 16, "lastTM");
  lastTM->resize(50, Label11->height());
  BtnLog = button(client, "BtnLog", QStringLiteral("傳輸紀錄"), QRect(318, top, 80, 30));
  BtnPar = button(client, "BtnPar", QStringLiteral("參數設定"), QRect(401, top, 80, 30));
  BtnExit = button(client, "BtnExit", QStringLiteral("離    開"), QRect(484, top, 80, 30));
}

void MainPanels::buildScheduleArea(QWidget* client) {
  // The schedule grid and its record buttons; the schedule editor fills and drives them.
  cxGrid1 = named(new ScheduleGrid(client), "cxGrid1", QRect(kMargin, 272, 556, 121));

  const std::array<std::pair<const char*, Glyphs::Kind>, 9> buttons{{
      {"FistBtn", Glyphs::Kind::First},
      {"PriorBtn", Glyphs::Kind::Prior},
      {"NextBtn", Glyphs::Kind::Next},
      {"LastBtn", Glyphs::Kind::Last},
      {"InsBtn", Glyphs::Kind::Insert},
      {"DelBtn", Glyphs::Kind::Delete},
      {"EditBtn", Glyphs::Kind::Edit},
      {"CancelBtn", Glyphs::Kind::Cancel},
      {"PostBtn", Glyphs::Kind::Post},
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

void MainPanels::buildStatusBar(QStatusBar* bar) {
  bar->setObjectName("StatusBar1");
  bar->setFixedHeight(kStatusBarHeight);
  bar->setFont(statusFont());

  auto* container = new QWidget(bar);
  container->setFixedWidth(20);
  btnConnectStatus = named(new QToolButton(container), "btnConnectStatus", QRect(1, 2, 18, 18));
  btnConnectStatus->setAutoRaise(true);
  btnConnectStatus->setIcon(Glyphs::icon(Glyphs::Kind::Connect));
  btnConnectStatus->setToolTip(QStringLiteral("伺服器連線狀態"));
  btnConnectStatus->setEnabled(false);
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
  Panel6->resize(width, Panel6->height());
  Panel2->resize(width, Panel2->height());
}

}  // namespace dt::screens
