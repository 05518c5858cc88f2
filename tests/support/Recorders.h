#pragma once

#include "state/OperatorChannel.h"
#include "state/StatusOutput.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace dt::test {

// Records every message the core shows the operator. `duringMessage` runs while a message
// is "open", as a modal box lets timers run; `confirmAnswer` answers every question.
class OperatorRecorder : public state::OperatorChannel {
 public:
  enum class Kind { Warning, Error, Information, Confirm };
  struct Message {
    Kind kind;
    QString text;
  };

  void warning(const QString& text) override { record(Kind::Warning, text); }
  void error(const QString& text) override { record(Kind::Error, text); }
  void information(const QString& text) override { record(Kind::Information, text); }
  bool confirm(const QString& text) override;

  // Texts of one kind, in order.
  QStringList texts(Kind kind) const;
  QStringList errors() const { return texts(Kind::Error); }
  QStringList warnings() const { return texts(Kind::Warning); }
  QStringList informations() const { return texts(Kind::Information); }

  std::vector<Message> messages;
  bool confirmAnswer = true;
  std::function<void(const Message&)> duringMessage;
  int depth = 0;     // messages open at this moment
  int maxDepth = 0;  // most messages ever open at once (stacked boxes)

 private:
  void record(Kind kind, const QString& text);
};

// Records everything shown on the status bar, the labels, the queue and the scheduler's
// button; `log` keeps all of it in one ordered list of readable lines.
class StatusRecorder : public state::StatusOutput {
 public:
  struct LabelChange {
    Label label;
    QString text;
    Colour colour;
  };

  void activity(const QString& text) override;
  void connectionLabel(Label label, const QString& text, Colour colour) override;
  void taskQueueChanged(const QStringList& queue) override;
  void schedulerButton(const QString& caption, ButtonKind kind) override;
  void scheduleTimes(const QString& startTime, const QString& lastTickTime) override;
  void taskFailed(const QString& taskCode, const QStringList& failures) override;

  // Label changes of one label, as "text/colour" lines ("連線正常/green").
  QStringList labelTexts(Label label) const;
  void clear();

  QStringList activities;
  std::vector<LabelChange> labels;
  std::vector<QStringList> queues;
  QString buttonCaption;
  ButtonKind buttonKind = ButtonKind::Cancel;
  QString startTime, lastTickTime;
  QStringList log;
  // "<code>: <line>" per failure a task reported; kept out of `log`.
  QStringList failures;
};

QString colourName(state::StatusOutput::Colour colour);

}  // namespace dt::test
