/*
 * Implements the two recorders. The operator recorder appends each message, counts how many
 * messages are open at once and runs a hook while each one is open. The status recorder keeps each
 * kind of status output in its own field and also writes one readable line per call into a single
 * ordered log. Task failures go only to their own list. clear() empties activities, labels, queues
 * and log, but leaves the button, the times and the failures.
 */
#include "support/Recorders.h"

#include <algorithm>

namespace dt::test {

// The question is recorded before the answer is read, so a duringMessage hook can change
// confirmAnswer and with it the value this call returns.
bool OperatorRecorder::confirm(const QString& text) {
  record(Kind::Confirm, text);
  return confirmAnswer;
}

QStringList OperatorRecorder::texts(Kind kind) const {
  QStringList out;
  for (const Message& m : messages) {
    if (m.kind == kind) out << m.text;
  }
  return out;
}

// depth is raised before the hook runs and lowered after it, so a hook that shows another message
// nests: two boxes open at once give maxDepth 2. The hook receives the entry just pushed.
void OperatorRecorder::record(Kind kind, const QString& text) {
  messages.push_back({kind, text});
  ++depth;
  maxDepth = std::max(maxDepth, depth);
  if (duringMessage) duringMessage(messages.back());
  --depth;
}

// Any value outside the three named colours yields an empty string.
QString colourName(state::StatusOutput::Colour colour) {
  switch (colour) {
    case state::StatusOutput::Colour::Maroon:
      return QStringLiteral("maroon");
    case state::StatusOutput::Colour::Green:
      return QStringLiteral("green");
    case state::StatusOutput::Colour::Red:
      return QStringLiteral("red");
  }
  return {};
}

void StatusRecorder::activity(const QString& text) {
  activities << text;
  log << QStringLiteral("status:") + text;
}

// A log line reads, for example, "remote:text/green"; any label other than Remote is written as
// local.
void StatusRecorder::connectionLabel(Label label, const QString& text, Colour colour) {
  labels.push_back({label, text, colour});
  log << QStringLiteral("%1:%2/%3")
             .arg(label == Label::Remote ? QStringLiteral("remote") : QStringLiteral("local"), text,
                  colourName(colour));
}

void StatusRecorder::taskQueueChanged(const QStringList& queue) {
  queues.push_back(queue);
  log << QStringLiteral("queue:") + queue.join(QLatin1Char(','));
}

void StatusRecorder::schedulerButton(const QString& caption, ButtonKind kind) {
  buttonCaption = caption;
  buttonKind = kind;
  log << QStringLiteral("button:%1/%2")
             .arg(caption,
                  kind == ButtonKind::OK ? QStringLiteral("OK") : QStringLiteral("Cancel"));
}

void StatusRecorder::scheduleTimes(const QString& first, const QString& last) {
  startTime = first;
  lastTickTime = last;
  log << QStringLiteral("times:%1/%2").arg(first, last);
}

// Each reported line becomes its own entry, so a task reporting two lines adds two entries, and
// nothing goes to log.
void StatusRecorder::taskFailed(const QString& taskCode, const QStringList& lines) {
  for (const QString& line : lines) failures << taskCode + QStringLiteral(": ") + line;
}

QStringList StatusRecorder::labelTexts(Label label) const {
  QStringList out;
  for (const LabelChange& c : labels) {
    if (c.label == label) out << c.text + QLatin1Char('/') + colourName(c.colour);
  }
  return out;
}

void StatusRecorder::clear() {
  activities.clear();
  labels.clear();
  queues.clear();
  log.clear();
}

}  // namespace dt::test
