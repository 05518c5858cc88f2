#include "screens/TFrmMain.h"

#include "db/DbError.h"
#include "screens/Glyphs.h"
#include "screens/ScheduleEditorView.h"
#include "screens/WorkAreaCenter.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QToolButton>
#include <exception>

namespace dt::screens {

namespace {

QColor colourOf(state::StatusOutput::Colour colour) {
  switch (colour) {
    case state::StatusOutput::Colour::Green:
      return QColor(0, 128, 0);
    case state::StatusOutput::Colour::Red:
      return QColor(255, 0, 0);
    case state::StatusOutput::Colour::Maroon:
      break;
  }
  return QColor(128, 0, 0);
}

void setIfChanged(QLabel* label, const QString& text) {
  if (label->text() != text) {
    label->setText(text);
  }
}

}  // namespace

TFrmMain::TFrmMain(state::OperatorChannel& op, MainWindowHooks hooks, QWidget* parent)
    : QMainWindow(parent), m_state(op, *this), m_hooks(std::move(hooks)) {
  m_notificationArea = QSystemTrayIcon::isSystemTrayAvailable();
  setFont(MainPanels::defaultFont());
  setWindowIcon(Glyphs::icon(Glyphs::Kind::Program));
  auto* client = new QWidget(this);
  setCentralWidget(client);
  m_panels = std::make_unique<MainPanels>(client);
  m_panels->buildStatusBar(statusBar());
  m_editor = std::make_unique<ScheduleEditor>(m_state);
  m_editorView = std::make_unique<ScheduleEditorView>(
      *m_editor, *m_panels, [this](const std::function<void()>& handler) { guarded(handler); });
  resize(MainPanels::kClientWidth, MainPanels::kClientHeight);
  buildTray();
  connectButtons();

  m_timer1.setInterval(30 * 1000);
  connect(&m_timer1, &QTimer::timeout, this, [this] { guarded([this] { Timer1Timer(); }); });
  m_timer1.start();
  m_timer2.setInterval(1);
  m_timer2.setSingleShot(true);
  connect(&m_timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
}

TFrmMain::~TFrmMain() = default;

void TFrmMain::buildTray() {
  m_popup = new QMenu(this);
  m_popup->setObjectName("PopupMenu1");
  QAction* show = m_popup->addAction(QStringLiteral("顯示資料傳輸"));
  show->setObjectName("Show1");
  connect(show, &QAction::triggered, this, [this] { showFromTray(); });
  m_popup->addSeparator();
  QAction* exit = m_popup->addAction(QStringLiteral("離開 "));
  exit->setObjectName("Exit1");
  connect(exit, &QAction::triggered, this, [this] { Exit1Click(); });

  // A left click and a double click do nothing, so the icon's activation is not connected;
  // the right click opens the popup menu.
  m_tray = new QSystemTrayIcon(Glyphs::icon(Glyphs::Kind::Program), this);
  m_tray->setObjectName("CoolTrayIcon1");
  m_tray->setContextMenu(m_popup);
  m_tray->setToolTip(m_state.title);
  m_tray->show();
}

void TFrmMain::connectButtons() {
  MainPanels& p = *m_panels;
  connect(p.BitBtn1, &QPushButton::clicked, this, [this] {
    guarded([this] {
      if (m_hooks.pauseResume) m_hooks.pauseResume(m_state);
    });
  });
  connect(p.BtnDT, &QPushButton::clicked, this, [this] {
    const QString code = chosenDataItem();
    guarded([this, &code] {
      if (m_hooks.runNow) m_hooks.runNow(m_state, code);
    });
    if (code.isEmpty()) m_panels->ComboData->setFocus();
    refreshView();
  });
  connect(p.cxButton1, &QPushButton::clicked, this, [this] {
    bool saved = true;
    guarded([this, &saved] {
      if (m_hooks.saveTimer) saved = m_hooks.saveTimer(m_state, m_panels->OUTEdit->text());
    });
    if (!saved) m_panels->OUTEdit->setFocus();
  });
  connect(p.BtnLog, &QPushButton::clicked, this, [this] {
    guarded([this] {
      if (m_hooks.showLog) m_hooks.showLog(m_state);
    });
  });
  connect(p.BtnPar, &QPushButton::clicked, this, [this] {
    guarded([this] {
      if (m_hooks.showParameters) m_hooks.showParameters(m_state);
    });
    refreshView();
  });
  connect(p.BtnExit, &QPushButton::clicked, this, [this] { BtnExitClick(); });
  // The timer field is the store of the schedule period: what the operator types is the
  // value the start-up step and the timer save read.
  connect(p.OUTEdit, &QLineEdit::textEdited, this,
          [this](const QString& text) { m_state.settings.outTimer = text; });
}

void TFrmMain::guarded(const std::function<void()>& handler) {
  QString message;
  try {
    handler();
    return;
  } catch (const db::DbError& e) {
    message = e.message();
  } catch (const std::exception& e) {
    message = QString::fromUtf8(e.what());
  }
  if (m_hooks.errorBox) {
    m_hooks.errorBox(message);
  } else {
    m_state.op.error(message);
  }
}

void TFrmMain::formCreate() {
  setWindowTitle(m_state.title);
  m_timer2.start();
  // The icon keeps the plain title: the backup suffix is added to the window only.
  m_tray->setToolTip(m_state.title);
  m_state.settings.svr1.clear();
  m_state.settings.svr2.clear();
  m_state.settings.dbnm1.clear();
  m_state.settings.dbnm2.clear();
  refreshView();

  bool complete = true;
  bool failed = true;
  guarded([this, &complete, &failed] {
    if (m_hooks.startup) complete = m_hooks.startup(m_state);
    failed = false;
  });
  refreshView();
  if (failed || !complete) {
    return;
  }
  setWindowTitle(m_state.settings.blBAK ? m_state.title + QStringLiteral("(備援模式)")
                                        : m_state.title);
  Timer1Timer();
  m_panels->btnConnectStatus->setEnabled(true);
}

void TFrmMain::activity(const QString& text) { m_panels->activityPanel->setText(text); }

void TFrmMain::connectionLabel(Label label, const QString& text, Colour colour) {
  QLabel* target = label == Label::Remote ? m_panels->csts1 : m_panels->csts2;
  target->setText(text);
  QPalette p = target->palette();
  p.setColor(QPalette::WindowText, colourOf(colour));
  target->setPalette(p);
}

void TFrmMain::refreshView() {
  MainPanels& p = *m_panels;
  setIfChanged(p.SvrIP1, m_state.settings.svr1);
  setIfChanged(p.dbnm1, m_state.settings.dbnm1);
  setIfChanged(p.SvrIP2, m_state.settings.svr2);
  setIfChanged(p.dbnm2, m_state.settings.dbnm2);
  if (p.OUTEdit->text() != m_state.settings.outTimer) {
    p.OUTEdit->setText(m_state.settings.outTimer);
  }
  scheduleTimes(m_state.schedulerStartText, m_state.lastTickText);
  taskQueueChanged(m_state.taskQueue);
}

void TFrmMain::taskQueueChanged(const QStringList& queue) {
  QListWidget* list = m_panels->lbTask;
  bool same = list->count() == queue.size();
  for (int i = 0; same && i < list->count(); ++i) {
    same = list->item(i)->text() == queue.at(i);
  }
  if (!same) {
    list->clear();
    list->addItems(queue);
  }
}

void TFrmMain::schedulerButton(const QString& caption, ButtonKind kind) {
  QPushButton* button = m_panels->BitBtn1;
  button->setText(caption);
  button->setIcon(Glyphs::icon(kind == ButtonKind::OK ? Glyphs::Kind::Check : Glyphs::Kind::Cross));
}

void TFrmMain::scheduleTimes(const QString& firstTM, const QString& lastTM) {
  setIfChanged(m_panels->firstTM, firstTM);
  setIfChanged(m_panels->lastTM, lastTM);
}

void TFrmMain::setTaskTypes(const QList<std::pair<int, QString>>& types) {
  m_editor->setTaskTypes(types);
}

void TFrmMain::setDataItems(const QList<std::pair<QString, QString>>& items) {
  m_editor->setDataItems(items);
}

QString TFrmMain::chosenDataItem() const { return m_editor->chosenDataItem(); }

void TFrmMain::showFromTray() {
  setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

void TFrmMain::Exit1Click() { close(); }

void TFrmMain::BtnExitClick() {
  if (m_state.op.confirm(QStringLiteral("確定離開資料傳輸程式?"))) {
    close();
  }
}

void TFrmMain::Timer1Timer() {
  m_panels->clockPanel->setText(QLatin1Char(' ') +
                                m_state.now().toString(QStringLiteral("yyyy/MM/dd hh:mm")));
}

void TFrmMain::Timer2Timer() {
  m_timer2.stop();
  if (m_notificationArea) {
    hide();
  }
}

void TFrmMain::formShow() {
  workareacenter(*this);
  m_state.remoteInUse = false;
  MainPanels& p = *m_panels;
  for (QWidget* w : {static_cast<QWidget*>(p.Label10), static_cast<QWidget*>(p.Label11),
                     static_cast<QWidget*>(p.firstTM), static_cast<QWidget*>(p.lastTM)}) {
    w->hide();
  }
  m_state.checkInvoiceKeys = true;
}

void TFrmMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // A spontaneous show is the window system restoring the window, not the program showing it.
  if (!event->spontaneous()) {
    formShow();
  }
}

void TFrmMain::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Minimising sends the window to the notification area; the icon stays.
  if (event->type() == QEvent::WindowStateChange && isMinimized() && m_notificationArea) {
    hide();
  }
}

// Closing saves nothing: the queue is dropped and the connections close with the state.
void TFrmMain::closeEvent(QCloseEvent* event) {
  event->accept();
  m_timer1.stop();
  m_timer2.stop();
  m_tray->hide();
  Q_EMIT programEnded();
}

void TFrmMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  m_panels->stretchTo(centralWidget()->width());
}

}  // namespace dt::screens
