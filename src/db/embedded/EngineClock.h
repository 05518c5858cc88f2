#pragma once

#include <QByteArray>
#include <QDateTime>
#include <functional>

namespace dt::db::embedded {

// getdate() of the embedded engine. SQL Server reads the clock once per statement, so all
// getdate() calls of one statement agree; the runner takes a snapshot before each statement.
struct EngineClock {
  std::function<QDateTime()> clock;
  QByteArray now;

  void snapshot();
};

}  // namespace dt::db::embedded
