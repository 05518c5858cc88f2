#pragma once

#include "support/FakeServer.h"

#include <QDateTime>
#include <QStringList>

namespace dt::test {

// A scripted server that answers the scheduler's statements (the schedule query, getdate(),
// the week day, liveness inserts) from its fields; any other text is refused.
struct ScheduleServer : FakeServer {
  ScheduleServer();

  QDateTime clock;         // what getdate() answers
  db::ResultSet schedule;  // what the schedule query answers
  bool failSchedule = false;
  bool failClock = false;
  QString failLivenessFor;    // a liveness insert naming this code fails
  QStringList livenessCodes;  // task codes of the liveness rows written

  // Adds a schedule row numbered (seq) after the rows before it; w holds the seven week-day
  // flags w0..w6 ("" for an empty one).
  void addRow(const QString& prgnm, const QString& btime, const QString& etime, const QString& act,
              const QString& w = QStringLiteral("1111111"));

 private:
  std::optional<db::BatchResult> answer(const QString& sql);
};

}  // namespace dt::test
