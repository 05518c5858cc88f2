#pragma once

#include <QByteArray>
#include <QDateTime>
#include <functional>

namespace dt::db::embedded {

// getdate() of the embedded engine. SQL Server reads the clock once per statement, so all
// getdate() calls of one statement agree: the runner forgets the reading before each
// statement, and the first getdate() of the statement reads the clock. A statement that does
// not ask for the time does not pay for reading and formatting it.
struct EngineClock {
  std::function<QDateTime()> clock;

  void startStatement() { m_now.clear(); }
  // The statement's time as SQLite text.
  const QByteArray& now();

 private:
  QByteArray m_now;
};

}  // namespace dt::db::embedded
