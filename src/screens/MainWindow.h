#pragma once

#include "scheduler/StoreStatusWatch.h"
#include "screens/MainPanels.h"
#include "screens/MainWindowHooks.h"
#include "screens/MainWindowTray.h"
#include "screens/ScheduleEditor.h"
#include "state/AppState.h"
#include "state/StatusOutput.h"

#include <QList>
#include <QMainWindow>
#include <QTimer>
#include <memory>
#include <utility>

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace dt::screens {

class ScheduleEditorView;

// The main window: the operator's view of the process-wide state, the status bar, the
// notification-area icon and the buttons that forward to the core. It owns the state object
// and is itself the state's status output, so the core writes straight onto the labels.
class MainWindow : public QMainWindow,
                   public state::StatusOutput,
                   public scheduler::StoreStatusListener {
  Q_OBJECT

 public:
  explicit MainWindow(state::OperatorChannel& op, MainWindowHooks hooks = {},
                      QWidget* parent = nullptr);
  ~MainWindow() override;

  state::AppState& state() { return m_state; }
  const MainPanels& panels() const { return *m_panels; }
  QSystemTrayIcon& trayIcon() { return *m_tray; }
  QMenu& popupMenu() { return *m_popup; }
  QTimer& clockTimer() { return m_clockTimer; }
  QTimer& hideTimer() { return m_hideTimer; }
  // The schedule editor of the lower half: the boxes, the grid and its record buttons.
  ScheduleEditor& scheduleEditor() { return *m_editor; }
  void setHooks(MainWindowHooks hooks) { m_hooks = std::move(hooks); }
  // Whether the desktop has a notification area. Without one (many Linux desktops) the
  // window does not hide at start or when minimised: there would be no icon to bring it back.
  bool hasNotificationArea() const { return m_notificationArea; }
  void setNotificationArea(bool available) { m_notificationArea = available; }

  // The start-up sequence, run once right after the window is made and before it is shown.
  void startUp();

  // StatusOutput: the activity panel and the two connection status labels.
  void activity(const QString& text) override;
  void connectionLabel(Label label, const QString& text, Colour colour) override;
  // The task queue list, the pause/resume button and the hidden start and last-tick times.
  void taskQueueChanged(const QStringList& queue) override;
  void schedulerButton(const QString& caption, ButtonKind kind) override;
  void scheduleTimes(const QString& startTime, const QString& lastTickTime) override;
  // A task's failures: the notification-area icon's warning picture and balloon.
  void taskFailed(const QString& taskCode, const QStringList& failures) override;
  // The store's status: the strip below the schedule, the icon's picture, balloon and hint.
  void storeStatusRead(const scheduler::StoreStatusReading& reading) override;
  // What the notification-area icon says on failures; tests put a recorder in.
  void setTray(std::unique_ptr<MainWindowTray> tray) { m_trayNotice = std::move(tray); }

  // Copies the state onto the window: the four connection labels, the timer field, the task
  // queue and the scheduler's times. Run after every operation that may change settings.
  void refreshView();
  // The task types of the catalogue (value, description) into taskTypeBox, and the data items
  // (task code, description) into dataItemBox; nothing is chosen afterwards.
  void setTaskTypes(const QList<std::pair<int, QString>>& types);
  void setDataItems(const QList<std::pair<QString, QString>>& items);
  // The task code of the chosen data item; empty when none is chosen.
  QString chosenDataItem() const;

  // The popup menu's show and exit items, and the exit button (which asks first).
  void showFromTray();
  void exitFromMenu();
  void confirmExit();
  // The clock panel (every 30 s) and the one-shot hide at start.
  void showClock();
  void hideAfterStart();

 Q_SIGNALS:
  // The main window was closed, which ends the program.
  void programEnded();

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void buildTray();
  void connectButtons();
  void prepareOnShow();
  // Runs a click or timer handler; an error that escapes it goes to the general error box.
  void guarded(const std::function<void()>& handler);

  state::AppState m_state;
  MainWindowHooks m_hooks;
  std::unique_ptr<MainPanels> m_panels;
  std::unique_ptr<ScheduleEditor> m_editor;
  std::unique_ptr<ScheduleEditorView> m_editorView;
  QSystemTrayIcon* m_tray = nullptr;
  QMenu* m_popup = nullptr;
  std::unique_ptr<MainWindowTray> m_trayNotice;
  QTimer m_clockTimer;
  QTimer m_hideTimer;
  bool m_notificationArea = true;
};

}  // namespace dt::screens
