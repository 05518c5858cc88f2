#pragma once

#include <QString>
#include <functional>

namespace dt::state {
class AppState;
}

namespace dt::screens {

// The operations the main window forwards to the core. The window only shows the state and
// passes the operator's clicks on; whoever builds the window fills these. An empty hook does
// nothing, so the window can be shown and tested on its own.
struct MainWindowHooks {
  // The core steps of the start-up sequence: read the configuration file (warning when it is
  // missing), check the required values (their joined warning), fill the task catalogue, arm
  // the start-up step and the runner, bootstrap the schema and write the start log. False when
  // the sequence stops at missing values, so the window keeps its plain title and leaves
  // the connection button disabled. An exception ends the sequence at once (general error box).
  std::function<bool(state::AppState&)> startup;
  // The pause/resume button: pause or resume the scheduler.
  std::function<void(state::AppState&)> pauseResume;
  // The run-now button: run the chosen data item now; the code is empty when none is chosen.
  std::function<void(state::AppState&, const QString& code)> runNow;
  // The timer's save button: save the timer field's text as OUTimer.
  // False when the text was refused; the field then gets the focus back.
  std::function<bool(state::AppState&, const QString& text)> saveTimer;
  // The log and parameters buttons: the transfer log viewer and the parameters dialog.
  std::function<void(state::AppState&)> showLog;
  std::function<void(state::AppState&)> showParameters;
  // The application's general error box for an error that escapes a click or timer handler.
  // Empty: the operator channel's error message.
  std::function<void(const QString& text)> errorBox;
};

}  // namespace dt::screens
