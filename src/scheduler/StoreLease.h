#pragma once

#include "platform/LocalProcess.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace dt::state {
class AppState;
}

namespace dt::scheduler {

// The process that holds a store's lease, as its row says.
struct LeaseHolder {
  QString host;
  qint64 pid = 0;
  QString startMark;
  QDateTime heartbeat;  // the database server's time of its last sign of life
};

// One store, one runner: the row of the store and machine (the settings STNO and MACID) in
// the program's table s_dtLease of the store's own database says which process runs its
// schedule and tasks. A process takes the row before its scheduler starts or a task runs,
// renews its heartbeat at every runner tick and deletes it on a clean stop.
//
// A row held by another process is free when that process is gone: on this computer (same
// host name) as soon as its process no longer runs, or runs under the same number but
// started at another time; from another computer when its heartbeat is older than
// staleAfterSeconds. Every change is one statement whose condition still names the holder
// that was read, so of two processes taking the same row at once one changes it and the
// other finds it held; a row that two insert at once is refused to one by the key.
class StoreLease {
 public:
  enum class Outcome {
    Held,           // this process holds the lease, its heartbeat renewed
    HeldElsewhere,  // another running process holds it: holder() names it
    Unknown,        // the lease could not be read or written (the database is down)
  };
  // What the lease needs to know of this computer; tests replace it.
  struct Platform {
    platform::LocalProcess self;
    std::function<bool(qint64 pid, const QString& startMark)> isRunningHere;
    static Platform standard();
  };

  explicit StoreLease(Platform platform = Platform::standard());

  // Takes the lease of the state's store and machine on its local connection, or renews it
  // when this process holds it. Never throws.
  Outcome acquire(state::AppState& state);
  // Deletes the row when this process holds it. Never throws.
  void release(state::AppState& state);

  bool held() const { return m_held; }
  // The holder that the last HeldElsewhere found.
  const LeaseHolder& holder() const { return m_holder; }
  const platform::LocalProcess& self() const { return m_platform.self; }

  // How old the heartbeat of another computer's row must be before it is free: five runner
  // ticks, but never less than ten minutes, since a process renews it only between two
  // tasks and one upload may run for minutes.
  static int staleAfterSeconds(const state::AppState& state);

 private:
  Outcome take(state::AppState& state);
  bool isFree(const LeaseHolder& holder, int ageSeconds) const;

  Platform m_platform;
  LeaseHolder m_holder;
  bool m_held = false;
};

// The warning the window and the service's log show when another process holds the lease:
// "此門市已由 <host> 的程序 <pid> 執行排程 !".
QString leaseHeldWarning(const LeaseHolder& holder);
// The same in English for dtctl's stderr: "process <pid> on <host> (last seen <time>)".
QString leaseHolderText(const LeaseHolder& holder);

}  // namespace dt::scheduler
