#pragma once

#include <QString>

namespace dt::shell {

// Where the state of the program is shown: the status bar and the connection labels of
// the main window, time-stamped lines in dtctl, a recorder in tests.
class StatusOutput {
 public:
  enum class Label { Remote, Local };  // csts1, csts2
  // The label colours: maroon RGB(128,0,0), green RGB(0,128,0), red RGB(255,0,0).
  enum class Colour { Maroon, Green, Red };

  virtual ~StatusOutput() = default;
  // The activity text (the second panel of the status bar).
  virtual void activity(const QString& text) = 0;
  // A connection status label: text and colour.
  virtual void connectionLabel(Label label, const QString& text, Colour colour) = 0;
};

}  // namespace dt::shell
