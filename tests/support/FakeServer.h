#pragma once

#include "db/Backend.h"
#include "db/ConnectionSettings.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <memory>

namespace dt::test {

// A scripted database server: answers the scheduler's statements (the schedule query,
// getdate(), the week day, liveness inserts) from its fields and records every statement.
struct FakeServer {
  QDateTime clock;         // what getdate() answers
  db::ResultSet schedule;  // what the schedule query answers
  bool refuseOpen = false;
  bool lost = false;  // the server went away: the connection stays "open", statements fail
  bool failSchedule = false;
  bool failClock = false;
  QString failLivenessFor;  // a liveness insert naming this code fails
  int opens = 0;
  int closes = 0;
  QStringList statements;
  QStringList livenessCodes;  // task codes of the liveness rows written

  // Adds a schedule row; w holds the seven week-day flags w0..w6 ("" for an empty one).
  void addRow(const QString& prgnm, const QString& btime, const QString& etime, const QString& act,
              const QString& w = QStringLiteral("1111111"));
};

// Backends for every connection whose server name is a key of `servers`.
std::function<std::unique_ptr<db::Backend>(const db::ConnectionSettings&)> fakeBackends(
    QHash<QString, std::shared_ptr<FakeServer>> servers);

}  // namespace dt::test
