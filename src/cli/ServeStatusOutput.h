#pragma once

#include "state/StatusOutput.h"

namespace dt::cli {

class ServeLog;

// The status bar, the connection labels, the queue and the scheduler's button of the main
// window as lines of `dtctl serve`: the activity text as it is, the others after a label in
// plain words ("store database: 連線正常", "scheduler: 啟動中", "task queue: INVC0401",
// "schedule: started 07:58, last tick 08:03"). A connection that failed (red in the window)
// is a warning; each failure a task logged is an error, "INVC0401 failed: <failure>".
class ServeStatusOutput : public state::StatusOutput {
 public:
  explicit ServeStatusOutput(ServeLog& log) : m_log(log) {}

  void activity(const QString& text) override;
  void connectionLabel(Label label, const QString& text, Colour colour) override;
  void taskQueueChanged(const QStringList& queue) override;
  void schedulerButton(const QString& caption, ButtonKind kind) override;
  void scheduleTimes(const QString& startTime, const QString& lastTickTime) override;
  void taskFailed(const QString& taskCode, const QStringList& failures) override;

 private:
  ServeLog& m_log;
};

}  // namespace dt::cli
