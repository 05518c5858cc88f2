#pragma once

#include <QString>
#include <QStringList>

class QSystemTrayIcon;

namespace dt::screens {

// The notification-area icon's word on failures: after a task logged failures the icon turns
// to a warning picture and a balloon names them, once for each new set of failures (the same
// failures logged again at the next tick raise no second balloon). Showing the window from
// the icon counts as seen: the program's picture comes back, and the next failure is news
// again. Tests replace the two outputs through a subclass.
class MainWindowTray {
 public:
  enum class Picture { Program, Warning };

  explicit MainWindowTray(QSystemTrayIcon& tray) : m_tray(tray) {}
  virtual ~MainWindowTray() = default;
  MainWindowTray(const MainWindowTray&) = delete;
  MainWindowTray& operator=(const MainWindowTray&) = delete;

  void taskFailed(const QString& taskCode, const QStringList& failures);
  void seen();

 protected:
  virtual void setPicture(Picture picture);
  virtual void showBalloon(const QString& title, const QString& text);

 private:
  QSystemTrayIcon& m_tray;
  Picture m_picture = Picture::Program;
  QStringList m_lastShown;
};

}  // namespace dt::screens
