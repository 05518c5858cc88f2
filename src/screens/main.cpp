// The windowed program dt: the main window in the notification area, driving the core.
#include "screens/CoreWiring.h"
#include "screens/Dialogs.h"
#include "screens/MainWindow.h"
#include "screens/MessageBoxChannel.h"
#include "screens/QtTranslations.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  // The window spends its life hidden in the notification area; closing a message box then
  // must not end the program. Only closing the main window does.
  app.setQuitOnLastWindowClosed(false);
  // Qt's own buttons (Yes, No, OK, Cancel) speak the program's language; without the file they
  // stay in English and the program runs on.
  dt::screens::installQtTranslations();

  dt::screens::MessageBoxChannel op;
  dt::screens::MainWindow window(op);
  op.setParent(&window);
  dt::screens::CoreWiring core(window, dt::clock::makePlatformClockSetter());
  // The dialogs follow the main window, each made once for the life of the program.
  dt::screens::Dialogs dialogs(window, core, QCoreApplication::arguments());
  dt::screens::MainWindowHooks hooks = core.hooks();
  dialogs.addTo(hooks);
  window.setHooks(hooks);
  QObject::connect(&window, &dt::screens::MainWindow::programEnded, &app, &QApplication::quit,
                   Qt::QueuedConnection);

  window.startUp();
  window.show();
  // For screenshots and demonstrations only: keep the window on the screen instead of letting
  // it slip into the notification area.
  if (qEnvironmentVariableIntValue("DT_SHOW_AT_START") == 1) {
    window.hideTimer().stop();
  }
  return app.exec();
}
