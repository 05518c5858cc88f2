#include "screens/MainWindowTray.h"

#include "screens/Glyphs.h"

#include <QApplication>
#include <QStyle>
#include <QSystemTrayIcon>
#include <algorithm>

namespace dt::screens {

namespace {

// A balloon names at most this many failures or causes; the log viewer has them all.
constexpr int kBalloonLines = 3;

MainWindowTray::Picture pictureOf(status::StoreState state) {
  switch (state) {
    case status::StoreState::Warning:
      return MainWindowTray::Picture::StoreWarning;
    case status::StoreState::Late:
      return MainWindowTray::Picture::StoreLate;
    case status::StoreState::Ok:
      break;
  }
  return MainWindowTray::Picture::Program;
}

QString firstLines(const QStringList& lines) {
  QString text = lines.mid(0, kBalloonLines).join(QLatin1Char('\n'));
  if (lines.size() > kBalloonLines) text += QStringLiteral("\n(共 %1 筆)").arg(lines.size());
  return text;
}

}  // namespace

void MainWindowTray::taskFailed(const QString& taskCode, const QStringList& failures) {
  if (failures.isEmpty()) return;
  m_failed = true;
  showPicture();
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
  m_failed = false;
  showPicture();
}

void MainWindowTray::storeState(status::StoreState state, bool gotWorse,
                                const QStringList& causes) {
  m_state = state;
  showPicture();
  if (!gotWorse) return;
  showBalloon(state == status::StoreState::Late ? QStringLiteral("電子發票已逾上傳期限")
                                                : QStringLiteral("電子發票上傳期限將至"),
              firstLines(causes));
}

void MainWindowTray::showPicture() {
  Picture wanted = pictureOf(m_state);
  if (m_failed) wanted = std::max(wanted, Picture::Warning);
  if (wanted == m_picture) return;
  m_picture = wanted;
  setPicture(wanted);
}

void MainWindowTray::setPicture(Picture picture) {
  switch (picture) {
    case Picture::Warning:
      m_tray.setIcon(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning));
      return;
    case Picture::StoreWarning:
      m_tray.setIcon(Glyphs::icon(Glyphs::Kind::ProgramWarning));
      return;
    case Picture::StoreLate:
      m_tray.setIcon(Glyphs::icon(Glyphs::Kind::ProgramLate));
      return;
    case Picture::Program:
      break;
  }
  m_tray.setIcon(Glyphs::icon(Glyphs::Kind::Program));
}

void MainWindowTray::showBalloon(const QString& title, const QString& text) {
  m_tray.showMessage(title, text, QSystemTrayIcon::Warning);
}

}  // namespace dt::screens
