#pragma once

#include <QDateTime>
#include <QString>
#include <QTextStream>
#include <functional>

namespace dt::cli {

// The output of `dtctl serve`: one line per event, flushed at once so that a log collector
// sees it live. On its own each line starts with "yyyy-mm-dd hh:mm:ss " on the computer's
// local clock; under systemd (JOURNAL_STREAM set) the journal stamps the lines itself, so
// each starts with its priority instead, as "<3>", "<4>" or "<6>".
class ServeLog {
 public:
  // The syslog priorities the journal reads from the front of a line.
  enum class Priority { Error = 3, Warning = 4, Info = 6 };

  explicit ServeLog(QTextStream& out, std::function<QDateTime()> clock = {},
                    bool toJournal = writesToJournal());

  // Prints `text`; a text of several lines (the start-up check's warning) becomes one line
  // per non-empty line, each with `prefix` in front.
  void line(const QString& text, Priority priority = Priority::Info,
            const QString& prefix = QString());

  // What goes in front of a line of this priority that is written elsewhere (stderr):
  // the priority under the journal, nothing otherwise.
  QString priorityMark(Priority priority) const;

  // Whether the process's output goes to the systemd journal.
  static bool writesToJournal();

 private:
  QTextStream& m_out;
  std::function<QDateTime()> m_clock;
  bool m_toJournal;
};

}  // namespace dt::cli
