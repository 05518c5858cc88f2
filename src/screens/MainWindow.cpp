#include "screens/MainWindow.h"

#include "db/DbError.h"
#include "screens/CentreOnScreen.h"
#include "screens/ElidedLabel.h"
#include "screens/Glyphs.h"
#include "screens/ScheduleEditorView.h"
#include "screens/StoreStatusText.h"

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

void setIfChanged(ElidedLabel* label, const QString& text) {
  if (label->fullText() != text) {
    label->setFullText(text);
  }
}

}  // namespace

MainWindow::MainWindow(state::OperatorChannel& op, MainWindowHooks hooks, QWidget* parent)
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

  m_clockTimer.setInterval(30 * 1000);
  connect(&m_clockTimer, &QTimer::timeout, this, [this] { guarded([this] { showClock(); }); });
  m_clockTimer.start();
  m_hideTimer.setInterval(1);
  m_hideTimer.setSingleShot(true);
  connect(&m_hideTimer, &QTimer::timeout, this, [this] { hideAfterStart(); });
}

MainWindow::~MainWindow() = default;

void MainWindow::buildTray() {
  m_popup = new QMenu(this);
  m_popup->setObjectName("trayMenu");
  QAction* show = m_popup->addAction(QStringLiteral("顯示資料傳輸"));
  show->setObjectName("showItem");
  connect(show, &QAction::triggered, this, [this] { showFromTray(); });
  m_popup->addSeparator();
  QAction* exit = m_popup->addAction(QStringLiteral("離開 "));
  exit->setObjectName("exitItem");
  connect(exit, &QAction::triggered, this, [this] { exitFromMenu(); });

  // A left click and a double click do nothing, so the icon's activation is not connected;
  // the right click opens the popup menu.
  m_tray = new QSystemTrayIcon(Glyphs::icon(Glyphs::Kind::Program), this);
  m_tray->setObjectName("trayIcon");
  m_tray->setContextMenu(m_popup);
  m_tray->setToolTip(m_state.title);
  m_tray->show();
  m_trayNotice = std::make_unique<MainWindowTray>(*m_tray);
}

void MainWindow::connectButtons() {
  MainPanels& p = *m_panels;
  connect(p.pauseResumeButton, &QPushButton::clicked, this, [this] {
    guarded([this] {
      if (m_hooks.pauseResume) m_hooks.pauseResume(m_state);
    });
  });
  connect(p.runNowButton, &QPushButton::clicked, this, [this] {
    const QString code = chosenDataItem();
    guarded([this, &code] {
      if (m_hooks.runNow) m_hooks.runNow(m_state, code);
    });
    if (code.isEmpty()) m_panels->dataItemBox->setFocus();
    refreshView();
  });
  connect(p.saveTimerButton, &QPushButton::clicked, this, [this] {
    bool saved = true;
    guarded([this, &saved] {
      if (m_hooks.saveTimer) saved = m_hooks.saveTimer(m_state, m_panels->timerField->text());
    });
    if (!saved) m_panels->timerField->setFocus();
  });
  connect(p.logButton, &QPushButton::clicked, this, [this] {
    guarded([this] {
      if (m_hooks.showLog) m_hooks.showLog(m_state);
    });
  });
  connect(p.parametersButton, &QPushButton::clicked, this, [this] {
    guarded([this] {
      if (m_hooks.showParameters) m_hooks.showParameters(m_state);
    });
    refreshView();
  });
  connect(p.exitButton, &QPushButton::clicked, this, [this] { confirmExit(); });
  // The timer field is the store of the schedule period: what the operator types is the
  // value the start-up step and the timer save read.
  connect(p.timerField, &QLineEdit::textEdited, this,
          [this](const QString& text) { m_state.settings.outTimer = text; });
}

void MainWindow::guarded(const std::function<void()>& handler) {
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

void MainWindow::startUp() {
  setWindowTitle(m_state.title);
  m_hideTimer.start();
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
  setWindowTitle(m_state.windowTitle());
  showClock();
  m_panels->connectionButton->setEnabled(true);
}

void MainWindow::activity(const QString& text) { m_panels->activityPanel->setText(text); }

void MainWindow::connectionLabel(Label label, const QString& text, Colour colour) {
  QLabel* target = label == Label::Remote ? m_panels->remoteStatus : m_panels->localStatus;
  target->setText(text);
  QPalette p = target->palette();
  p.setColor(QPalette::WindowText, colourOf(colour));
  target->setPalette(p);
}

void MainWindow::refreshView() {
  MainPanels& p = *m_panels;
  setIfChanged(p.remoteServer, m_state.settings.svr1);
  setIfChanged(p.remoteDatabase, m_state.settings.dbnm1);
  setIfChanged(p.localServer, m_state.settings.svr2);
  setIfChanged(p.localDatabase, m_state.settings.dbnm2);
  if (p.timerField->text() != m_state.settings.outTimer) {
    p.timerField->setText(m_state.settings.outTimer);
  }
  scheduleTimes(m_state.schedulerStartText, m_state.lastTickText);
  taskQueueChanged(m_state.taskQueue);
}

void MainWindow::taskQueueChanged(const QStringList& queue) {
  QListWidget* list = m_panels->taskQueueList;
  bool same = list->count() == queue.size();
  for (int i = 0; same && i < list->count(); ++i) {
    same = list->item(i)->text() == queue.at(i);
  }
  if (!same) {
    list->clear();
    list->addItems(queue);
  }
}

void MainWindow::schedulerButton(const QString& caption, ButtonKind kind) {
  QPushButton* button = m_panels->pauseResumeButton;
  button->setText(caption);
  button->setIcon(Glyphs::icon(kind == ButtonKind::OK ? Glyphs::Kind::Check : Glyphs::Kind::Cross));
}

void MainWindow::scheduleTimes(const QString& startTime, const QString& lastTickTime) {
  setIfChanged(m_panels->startTime, startTime);
  setIfChanged(m_panels->lastTickTime, lastTickTime);
}

void MainWindow::setTaskTypes(const QList<std::pair<int, QString>>& types) {
  m_editor->setTaskTypes(types);
}

void MainWindow::setDataItems(const QList<std::pair<QString, QString>>& items) {
  m_editor->setDataItems(items);
}

QString MainWindow::chosenDataItem() const { return m_editor->chosenDataItem(); }

void MainWindow::taskFailed(const QString& taskCode, const QStringList& failures) {
  m_trayNotice->taskFailed(taskCode, failures);
}

void MainWindow::storeStatusRead(const scheduler::StoreStatusReading& reading) {
  MainPanels& p = *m_panels;
  if (reading.status) {
    const status::StoreState state = reading.status->state;
    setIfChanged(p.storeState, stateCaption(state));
    QPalette palette = p.storeState->palette();
    palette.setColor(QPalette::WindowText, stateColour(state));
    p.storeState->setPalette(palette);
    setIfChanged(p.storeFigures, figuresText(*reading.status));
    m_trayNotice->storeState(state, reading.gotWorse(), causeTexts(*reading.status));
  } else {
    // The last state stays on the icon: a reading that failed changes nothing there.
    setIfChanged(p.storeFigures, kStatusUnreadable);
    p.storeFigures->setToolTip(reading.error);
  }
  m_tray->setToolTip(m_state.title + QLatin1Char('\n') + hintText(reading));
}

void MainWindow::showFromTray() {
  m_trayNotice->seen();
  setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

void MainWindow::exitFromMenu() { close(); }

void MainWindow::confirmExit() {
  if (m_state.op.confirm(QStringLiteral("確定離開資料傳輸程式?"))) {
    close();
  }
}

void MainWindow::showClock() {
  m_panels->clockPanel->setText(QLatin1Char(' ') +
                                m_state.now().toString(QStringLiteral("yyyy/MM/dd hh:mm")));
}

void MainWindow::hideAfterStart() {
  m_hideTimer.stop();
  if (m_notificationArea) {
    hide();
  }
}

void MainWindow::prepareOnShow() {
  centreOnScreen(*this);
  m_state.remoteInUse = false;
  MainPanels& p = *m_panels;
  for (QWidget* w :
       {static_cast<QWidget*>(p.startCaption), static_cast<QWidget*>(p.lastTickCaption),
        static_cast<QWidget*>(p.startTime), static_cast<QWidget*>(p.lastTickTime)}) {
    w->hide();
  }
  m_state.checkInvoiceKeys = true;
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // A spontaneous show is the window system restoring the window, not the program showing it.
  if (!event->spontaneous()) {
    prepareOnShow();
  }
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Minimising sends the window to the notification area; the icon stays.
  if (event->type() == QEvent::WindowStateChange && isMinimized() && m_notificationArea) {
    hide();
  }
}

// Closing saves nothing: the queue is dropped and the connections close with the state.
void MainWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  m_clockTimer.stop();
  m_hideTimer.stop();
  m_tray->hide();
  Q_EMIT programEnded();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  m_panels->stretchTo(centralWidget()->width());
}

}  // namespace dt::screens
