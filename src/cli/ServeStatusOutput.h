#pragma once

#include "state/StatusOutput.h"

namespace dt::cli {

class ServeLog;

// The status bar, the connection labels, the queue and the scheduler's button of the main
// window as lines of `dtctl serve`: the activity text as it is, the others after a fixed tag
// that people and scripts reading the log know them by ("[csts2] 連線正常 (green)",
// "[BitBtn1] 啟動中"); the tags are output, so they stay as they are.
class ServeStatusOutput : public state::StatusOutput {
 public:
  explicit ServeStatusOutput(ServeLog& log) : m_log(log) {}

  void activity(const QString& text) override;
  void connectionLabel(Label label, const QString& text, Colour colour) override;
  void taskQueueChanged(const QStringList& queue) override;
  void schedulerButton(const QString& caption, ButtonKind kind) override;
  void scheduleTimes(const QString& startTime, const QString& lastTickTime) override;

  static QString colourName(Colour colour);

 private:
  ServeLog& m_log;
};

}  // namespace dt::cli
