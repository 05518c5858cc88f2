#include "screens/MainWindowTray.h"

#include "screens/Glyphs.h"

#include <QApplication>
#include <QStyle>
#include <QSystemTrayIcon>

namespace dt::screens {

namespace {

// A balloon names at most this many failures; the log viewer has them all.
constexpr int kBalloonLines = 3;

}  // namespace

void MainWindowTray::taskFailed(const QString& taskCode, const QStringList& failures) {
  if (failures.isEmpty()) return;
  if (m_picture != Picture::Warning) {
    m_picture = Picture::Warning;
    setPicture(Picture::Warning);
  }
  const QStringList shown = QStringList{taskCode} + failures;
  if (shown == m_lastShown) return;
  m_lastShown = shown;
  QString text = failures.mid(0, kBalloonLines).join(QLatin1Char('\n'));
  if (failures.size() > kBalloonLines) {
    text += QStringLiteral("\n(共 %1 筆錯誤)").arg(failures.size());
  }
  showBalloon(taskCode + QStringLiteral(" 作業發生錯誤"), text);
}

void MainWindowTray::seen() {
  m_lastShown.clear();
  if (m_picture == Picture::Program) return;
  m_picture = Picture::Program;
  setPicture(Picture::Program);
}

void MainWindowTray::setPicture(Picture picture) {
  m_tray.setIcon(picture == Picture::Warning
                     ? QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning)
                     : Glyphs::icon(Glyphs::Kind::Program));
}

void MainWindowTray::showBalloon(const QString& title, const QString& text) {
  m_tray.showMessage(title, text, QSystemTrayIcon::Warning);
}

}  // namespace dt::screens
