#include "cli/ServeStatusOutput.h"

#include "cli/ServeLog.h"

#include <QStringList>

namespace dt::cli {

void ServeStatusOutput::activity(const QString& text) { m_log.line(text); }

void ServeStatusOutput::connectionLabel(Label label, const QString& text, Colour colour) {
  const QString name = label == Label::Remote ? QStringLiteral("csts1") : QStringLiteral("csts2");
  m_log.line(QStringLiteral("[%1] %2 (%3)").arg(name, text, colourName(colour)));
}

void ServeStatusOutput::taskQueueChanged(const QStringList& queue) {
  m_log.line(QStringLiteral("[lbTask] ") + queue.join(QLatin1Char(' ')));
}

void ServeStatusOutput::schedulerButton(const QString& caption, ButtonKind) {
  m_log.line(QStringLiteral("[BitBtn1] ") + caption);
}

void ServeStatusOutput::scheduleTimes(const QString& startTime, const QString& lastTickTime) {
  m_log.line(QStringLiteral("[firstTM] %1 [lastTM] %2").arg(startTime, lastTickTime));
}

QString ServeStatusOutput::colourName(Colour colour) {
  switch (colour) {
    case Colour::Maroon:
      return QStringLiteral("maroon");
    case Colour::Green:
      return QStringLiteral("green");
    case Colour::Red:
      return QStringLiteral("red");
  }
  return QString();
}

}  // namespace dt::cli
