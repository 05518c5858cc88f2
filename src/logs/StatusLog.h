#pragma once

#include "db/Dataset.h"

#include <QDateTime>
#include <QString>

namespace dt::state {
class AppState;
}

namespace dt::logs {

// A task's status row in s_dtlog: one per store and item, holding the task's last run.
class TaskStatusRow {
 public:
  // Opens the running store's row of `item`. When there is none it is added first
  // (itmdsc `description`, trndt 1900-01-01 00:00, usrid "app", entdt now) and read back,
  // so that finish() addresses the row by the number the database gave it.
  TaskStatusRow(state::AppState& app, const QString& item, const QString& description);

  // Writes the run's outcome into the row: qty `count`, trndt `runTime` (the time the next
  // run counts from), enddt `endTime`.
  void finish(int count, const QDateTime& runTime, const QDateTime& endTime);

 private:
  db::Dataset m_row;
};

}  // namespace dt::logs
