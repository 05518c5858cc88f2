#pragma once

#include "status/StoreStatus.h"

#include <QDateTime>
#include <QMetaObject>
#include <QString>
#include <functional>
#include <optional>

namespace dt::state {
class AppState;
}

namespace dt::scheduler {

// One reading of the store's status, as the watcher hands it on.
struct StoreStatusReading {
  std::optional<status::StoreStatus> status;  // none when the database could not be read
  QString error;                              // what the database said then
  // The state of the last reading before this one that could be read; none before the first.
  std::optional<status::StoreState> previous;
  // The state word differs from `previous`, or this is the first state read. A reading that
  // failed is never a change.
  bool stateChanged() const { return status && status->state != previous; }
  // The state got worse than it was (than OK, at the first reading).
  bool gotWorse() const {
    return status && status->state > previous.value_or(status::StoreState::Ok);
  }
};

// Whoever shows the store's status: the main window, the lines of `dtctl serve`.
class StoreStatusListener {
 public:
  virtual ~StoreStatusListener() = default;
  virtual void storeStatusRead(const StoreStatusReading& reading) = 0;
};

// Reads the store's status after the runner's ticks and hands each reading to the listener.
// The status reads the whole invoice log, so it is read at most once a minute: the first
// tick reads it (the runner starts with the program), and a tick less than a minute after
// the last reading reuses it and hands nothing on; work done meanwhile shows at the first
// tick after the minute. A clock that went back reads at once. A reading that fails (the
// database is away) counts as a reading too, is handed on with its error, never changes the
// state and never reaches the scheduler.
class StoreStatusWatch {
 public:
  using Reader = std::function<status::StoreStatus(state::AppState&)>;
  static constexpr int kSecondsBetweenReadings = 60;

  // Connects to the runner timer; made after the scheduler, it runs after each tick's work.
  // An empty reader reads the store through status::readStoreStatus.
  StoreStatusWatch(state::AppState& state, StoreStatusListener& listener, Reader reader = {});
  ~StoreStatusWatch();
  StoreStatusWatch(const StoreStatusWatch&) = delete;
  StoreStatusWatch& operator=(const StoreStatusWatch&) = delete;

  // Reads the status unless the last reading is less than a minute old. Never throws.
  void afterTick();
  // The last reading handed on; none before the first.
  const std::optional<StoreStatusReading>& last() const { return m_last; }

 private:
  bool due(const QDateTime& now) const;
  StoreStatusReading read();

  state::AppState& m_state;
  StoreStatusListener& m_listener;
  Reader m_reader;
  QDateTime m_readAt;
  std::optional<status::StoreState> m_lastState;
  std::optional<StoreStatusReading> m_last;
  QMetaObject::Connection m_afterRunnerTick;
};

}  // namespace dt::scheduler
