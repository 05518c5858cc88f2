#pragma once

#include "db/DbError.h"
#include "scheduler/StoreStatusWatch.h"
#include "status/Deadline.h"
#include "status/StatusVerdict.h"

#include <QDateTime>
#include <deque>
#include <optional>

namespace dt::test {

// A store status at `now`, judged as the reader judges it: its F0401 type has one item
// waiting, due at `deadline` (none: nothing waits), and the upload failed `failedUploads`
// times in a row since its last run `lastUpload`.
inline status::StoreStatus fakeStoreStatus(const QDateTime& now,
                                           const std::optional<QDateTime>& deadline,
                                           int failedUploads = 0,
                                           std::optional<status::LastUpload> lastUpload = {}) {
  status::StoreStatus s;
  s.now = now;
  s.mig = QStringLiteral("4.1");
  status::TypeStatus f;
  f.type = QStringLiteral("F0401");
  if (deadline) {
    f.due = f.waiting = 1;
    f.oldest = status::OldestItem{QStringLiteral("AB00000012"), deadline->addDays(-2),
                                  status::BuyerKind::Consumer, *deadline,
                                  status::hoursLeft(now, *deadline)};
  }
  s.types.push_back(f);
  s.failedUploadRuns = failedUploads;
  s.lastUpload = std::move(lastUpload);
  status::judge(s);
  return s;
}

// A status reader for StoreStatusWatch that hands out planted statuses in turn; an empty
// entry raises a database error instead.
class PlantedStatusReader {
 public:
  void plant(std::optional<status::StoreStatus> next) { m_next.push_back(std::move(next)); }
  scheduler::StoreStatusWatch::Reader reader() {
    return [this](state::AppState&) {
      if (m_next.empty()) throw db::DbError(QStringLiteral("nothing planted"));
      std::optional<status::StoreStatus> next = m_next.front();
      m_next.pop_front();
      if (!next) throw db::DbError(QStringLiteral("[SQL Server]連線中斷"));
      return *next;
    };
  }

 private:
  std::deque<std::optional<status::StoreStatus>> m_next;
};

}  // namespace dt::test
