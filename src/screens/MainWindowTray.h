#pragma once

#include "status/StoreStatus.h"

#include <QString>
#include <QStringList>

class QSystemTrayIcon;

namespace dt::screens {

// The notification-area icon's word on failures and on the store's deadlines.
//
// After a task logged failures the icon turns to a warning picture and a balloon names them,
// once for each new set of failures (the same failures logged again at the next tick raise no
// second balloon). Showing the window from the icon counts as seen: the failure's picture
// goes, and the next failure is news again.
//
// The store's state marks the program's picture orange (WARNING) or red (LATE); a balloon
// names the causes when the state gets worse, once per change; getting better only changes
// the picture back. When a failure and the state both want a picture, the worse one shows:
// LATE before a failure, a failure before WARNING. Tests replace the two outputs through a
// subclass.
class MainWindowTray {
 public:
  // In the order of how bad they are: the worse of two wanted pictures shows.
  enum class Picture { Program, StoreWarning, Warning, StoreLate };

  explicit MainWindowTray(QSystemTrayIcon& tray) : m_tray(tray) {}
  virtual ~MainWindowTray() = default;
  MainWindowTray(const MainWindowTray&) = delete;
  MainWindowTray& operator=(const MainWindowTray&) = delete;

  void taskFailed(const QString& taskCode, const QStringList& failures);
  void seen();
  // A new reading of the store's state; `causes` are what the balloon names when it got worse.
  void storeState(status::StoreState state, bool gotWorse, const QStringList& causes);

 protected:
  virtual void setPicture(Picture picture);
  virtual void showBalloon(const QString& title, const QString& text);

 private:
  void showPicture();

  QSystemTrayIcon& m_tray;
  Picture m_picture = Picture::Program;
  bool m_failed = false;
  status::StoreState m_state = status::StoreState::Ok;
  QStringList m_lastShown;
};

}  // namespace dt::screens
