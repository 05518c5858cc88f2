#include "scheduler/StoreLease.h"

#include "db/DbError.h"
#include "db/Rowset.h"
#include "state/AppState.h"

#include <algorithm>

namespace dt::scheduler {

namespace {

// Every statement names the store and machine first, then a process as host, number and
// start mark.
const QString kRenew = QStringLiteral(
    "update s_dtLease set heartbeat=getdate() where stno=? and macid=? and isnull(host,'')=? "
    "and isnull(pid,0)=? and isnull(pstart,'')=?");
const QString kRead = QStringLiteral(
    "select host, pid, pstart, heartbeat, datediff(second, heartbeat, getdate()) as age from "
    "s_dtLease where stno=? and macid=?");
const QString kInsert = QStringLiteral(
    "insert into s_dtLease (stno,macid,host,pid,pstart,started,heartbeat) values "
    "(?,?,?,?,?,getdate(),getdate())");
const QString kDelete = QStringLiteral(
    "delete from s_dtLease where stno=? and macid=? and isnull(host,'')=? and isnull(pid,0)=? "
    "and isnull(pstart,'')=?");
// Takes the row over from the holder that was read, only while it still is that holder.
const QString kTakeOver = QStringLiteral(
    "update s_dtLease set host=?, pid=?, pstart=?, started=getdate(), heartbeat=getdate() "
    "where stno=? and macid=? and isnull(host,'')=? and isnull(pid,0)=? and "
    "isnull(pstart,'')=?");
// ... and, for another computer's row, only while its heartbeat is still old.
const QString kStaleHeartbeat =
    QStringLiteral(" and (heartbeat is null or datediff(second, heartbeat, getdate()) >= ?)");

// How often a lease that changes hands under our feet is read again before giving up.
constexpr int kAttempts = 3;

QVariantList keyOf(const state::AppState& state) {
  return {state.settings.stno, state.settings.macid};
}

QVariantList processOf(const QString& host, qint64 pid, const QString& startMark) {
  return {host, pid, startMark};
}

LeaseHolder holderAt(const db::Rowset& row) {
  LeaseHolder holder;
  holder.host = row.text(QStringLiteral("host"));
  holder.pid = row.value(QStringLiteral("pid")).toLongLong();
  holder.startMark = row.text(QStringLiteral("pstart"));
  holder.heartbeat = row.value(QStringLiteral("heartbeat")).toDateTime();
  return holder;
}

}  // namespace

StoreLease::Platform StoreLease::Platform::standard() {
  return {platform::currentProcess(), platform::isProcessRunning};
}

StoreLease::StoreLease(Platform platform) : m_platform(std::move(platform)) {
  // Longer texts would not fit the row.
  m_platform.self.host = m_platform.self.host.left(100);
}

int StoreLease::staleAfterSeconds(const state::AppState& state) {
  constexpr int kTicks = 5;
  constexpr int kAtLeastSeconds = 10 * 60;
  return std::max(kTicks * state.runnerTimer.interval() / 1000, kAtLeastSeconds);
}

StoreLease::Outcome StoreLease::acquire(state::AppState& state) {
  try {
    const Outcome outcome = take(state);
    m_held = outcome == Outcome::Held;
    return outcome;
  } catch (const std::exception&) {
    // What this process held before it still holds as far as it knows; the next tick
    // tries again.
    return Outcome::Unknown;
  }
}

StoreLease::Outcome StoreLease::take(state::AppState& state) {
  const platform::LocalProcess& self = m_platform.self;
  const QVariantList key = keyOf(state);
  const QVariantList me = processOf(self.host, self.pid, self.startMark);
  if (state.local.execute(kRenew, key + me) == 1) return Outcome::Held;
  const int staleSeconds = staleAfterSeconds(state);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    db::Rowset row = state.local.query(kRead, key);
    if (row.isEmpty()) {
      try {
        state.local.execute(kInsert, key + me);
        return Outcome::Held;
      } catch (const db::DbError&) {
        continue;  // another process inserted it first, or the database is down: read again
      }
    }
    row.first();
    const LeaseHolder holder = holderAt(row);
    const QVariant age = row.value(QStringLiteral("age"));
    const bool sameHost = holder.host == self.host;
    if (sameHost ? m_platform.isRunningHere(holder.pid, holder.startMark)
                 : !age.isNull() && age.toInt() < staleSeconds) {
      m_holder = holder;
      return Outcome::HeldElsewhere;
    }
    QVariantList params = me + key + processOf(holder.host, holder.pid, holder.startMark);
    QString statement = kTakeOver;
    if (!sameHost) {
      statement += kStaleHeartbeat;
      params << staleSeconds;
    }
    if (state.local.execute(statement, params) == 1) return Outcome::Held;
  }
  return Outcome::Unknown;
}

void StoreLease::release(state::AppState& state) {
  if (!m_held) return;
  m_held = false;
  const platform::LocalProcess& self = m_platform.self;
  try {
    state.local.execute(kDelete, keyOf(state) + processOf(self.host, self.pid, self.startMark));
  } catch (const std::exception&) {
    // A database that is down keeps the row; the next process finds this one gone.
  }
}

QString leaseHeldWarning(const LeaseHolder& holder) {
  return QStringLiteral("此門市已由 %1 的程序 %2 執行排程 !").arg(holder.host).arg(holder.pid);
}

QString leaseHolderText(const LeaseHolder& holder) {
  return QStringLiteral("process %1 on %2 (last heartbeat %3)")
      .arg(holder.pid)
      .arg(holder.host, holder.heartbeat.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

}  // namespace dt::scheduler
