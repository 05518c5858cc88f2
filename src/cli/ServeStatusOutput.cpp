#include "cli/ServeStatusOutput.h"

#include "cli/ServeLog.h"

#include <QStringList>

namespace dt::cli {

void ServeStatusOutput::activity(const QString& text) { m_log.line(text); }

void ServeStatusOutput::connectionLabel(Label label, const QString& text, Colour colour) {
  const QString name =
      label == Label::Remote ? QStringLiteral("head office") : QStringLiteral("store database");
  // Red is the colour of a connection that failed.
  m_log.line(name + QStringLiteral(": ") + text,
             colour == Colour::Red ? ServeLog::Priority::Warning : ServeLog::Priority::Info);
}

void ServeStatusOutput::taskQueueChanged(const QStringList& queue) {
  m_log.line(QStringLiteral("task queue: ") +
             (queue.isEmpty() ? QStringLiteral("empty") : queue.join(QLatin1Char(' '))));
}

void ServeStatusOutput::schedulerButton(const QString& caption, ButtonKind) {
  m_log.line(QStringLiteral("scheduler: ") + caption);
}

void ServeStatusOutput::scheduleTimes(const QString& startTime, const QString& lastTickTime) {
  const QString lastTick = lastTickTime.trimmed().isEmpty()
                               ? QStringLiteral("no tick yet")
                               : QStringLiteral("last tick ") + lastTickTime;
  m_log.line(QStringLiteral("schedule: started %1, %2").arg(startTime, lastTick));
}

void ServeStatusOutput::taskFailed(const QString& taskCode, const QStringList& failures) {
  for (const QString& failure : failures) {
    m_log.line(taskCode + QStringLiteral(" failed: ") + failure, ServeLog::Priority::Error);
  }
}

}  // namespace dt::cli
