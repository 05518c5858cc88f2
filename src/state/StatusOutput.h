#pragma once

#include <QString>
#include <QStringList>

namespace dt::state {

// Where the state of the program is shown: the status bar and the connection labels of
// the main window, time-stamped lines in dtctl, a recorder in tests.
class StatusOutput {
 public:
  enum class Label { Remote, Local };  // the head office's and the store's connection
  // The label colours: maroon RGB(128,0,0), green RGB(0,128,0), red RGB(255,0,0).
  enum class Colour { Maroon, Green, Red };
  // The picture of the pause/resume button: a cross while paused, a check mark while running.
  enum class ButtonKind { Cancel, OK };

  virtual ~StatusOutput() = default;
  // The activity text (the second panel of the status bar).
  virtual void activity(const QString& text) = 0;
  // A connection status label: text and colour.
  virtual void connectionLabel(Label label, const QString& text, Colour colour) = 0;
  // The task queue after a code was added or taken.
  virtual void taskQueueChanged(const QStringList& queue) { (void)queue; }
  // The pause/resume button's caption and picture.
  virtual void schedulerButton(const QString& caption, ButtonKind kind) {
    (void)caption;
    (void)kind;
  }
  // A task logged failures while it ran, one readable line each; called once after the task.
  virtual void taskFailed(const QString& taskCode, const QStringList& failures) {
    (void)taskCode;
    (void)failures;
  }
  // The scheduler's start and last tick times ("hh:mm").
  virtual void scheduleTimes(const QString& startTime, const QString& lastTickTime) {
    (void)startTime;
    (void)lastTickTime;
  }
};

}  // namespace dt::state
