#include "screens/CentreOnScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace dt::screens {

void centreOnScreen(QWidget& window) {
  QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) {
    return;
  }
  const QRect full = screen->geometry();
  const QSize outer = window.frameGeometry().size();
  // Integer division truncates toward zero, also for a window wider than the screen.
  const int left = (full.width() - outer.width()) / 2;
  const int top = (full.height() - outer.height()) / 2;
  window.move(full.left() + left, full.top() + top);
}

}  // namespace dt::screens
