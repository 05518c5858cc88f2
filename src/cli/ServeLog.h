#pragma once

#include <QDateTime>
#include <QString>
#include <QTextStream>
#include <functional>

namespace dt::cli {

// The output of `dtctl serve`: one line per event, "yyyy-mm-dd hh:mm:ss " and the text, on
// the computer's local clock, flushed at once so that a log collector sees it live.
class ServeLog {
 public:
  explicit ServeLog(QTextStream& out, std::function<QDateTime()> clock = {});

  // Prints `text`; a text of several lines (the start-up check's warning) becomes one
  // stamped line per non-empty line, each with `prefix` in front.
  void line(const QString& text, const QString& prefix = QString());

 private:
  QTextStream& m_out;
  std::function<QDateTime()> m_clock;
};

}  // namespace dt::cli
