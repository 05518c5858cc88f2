#include "cli/ServeLog.h"

#include <QStringList>

namespace dt::cli {

ServeLog::ServeLog(QTextStream& out, std::function<QDateTime()> clock)
    : m_out(out), m_clock(std::move(clock)) {}

void ServeLog::line(const QString& text, const QString& prefix) {
  const QDateTime now = m_clock ? m_clock() : QDateTime::currentDateTime();
  const QString stamp = now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss "));
  // The program ends its message lines with a line feed and a carriage return.
  QStringList lines = QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
  lines.removeAll(QString());
  if (lines.isEmpty()) lines << QString();
  for (const QString& l : lines) m_out << stamp << prefix << l << '\n';
  m_out.flush();
}

}  // namespace dt::cli
