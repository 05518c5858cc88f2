#include "cli/ServeLog.h"

#include <QStringList>

namespace dt::cli {

ServeLog::ServeLog(QTextStream& out, std::function<QDateTime()> clock, bool toJournal)
    : m_out(out), m_clock(std::move(clock)), m_toJournal(toJournal) {}

void ServeLog::line(const QString& text, Priority priority, const QString& prefix) {
  QString start = priorityMark(priority);
  if (!m_toJournal) {
    const QDateTime now = m_clock ? m_clock() : QDateTime::currentDateTime();
    start = now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss "));
  }
  // The program ends its message lines with a line feed and a carriage return.
  QStringList lines = QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
  lines.removeAll(QString());
  if (lines.isEmpty()) lines << QString();
  for (const QString& l : lines) m_out << start << prefix << l << '\n';
  m_out.flush();
}

QString ServeLog::priorityMark(Priority priority) const {
  if (!m_toJournal) return QString();
  return QStringLiteral("<%1>").arg(static_cast<int>(priority));
}

bool ServeLog::writesToJournal() { return !qEnvironmentVariableIsEmpty("JOURNAL_STREAM"); }

}  // namespace dt::cli
