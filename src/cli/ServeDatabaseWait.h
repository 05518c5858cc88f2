#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <functional>

namespace dt::cli {

// The exit status of `dtctl serve` when the store database stayed unreachable (EX_TEMPFAIL
// of sysexits.h): worth another try later, which the service manager makes.
inline constexpr int kExitStoreDatabaseUnreachable = 75;

// How long serve keeps trying a store database that does not answer: a computer whose SQL
// Server starts after it must not need a person. Tried again every tenth of the wait, at
// most every kStoreDatabaseRetrySeconds.
inline constexpr int kStoreDatabaseWaitSeconds = 300;
inline constexpr int kStoreDatabaseRetrySeconds = 15;

// The wait in seconds: kStoreDatabaseWaitSeconds, or for tests the whole number above 0 in
// the environment variable DT_SERVE_DB_WAIT_SECONDS.
int storeDatabaseWaitSeconds();

// Tries the start-up step again while the store database cannot be opened, and gives up
// once the wait since the first failure is over.
class StoreDatabaseWait {
 public:
  // `isOpen` tells whether the store database is open, `retry` runs the start-up step
  // again, `giveUp` is called once with the seconds waited when the wait is over.
  StoreDatabaseWait(std::function<bool()> isOpen, std::function<void()> retry,
                    std::function<void(int waitedSeconds)> giveUp,
                    int waitSeconds = storeDatabaseWaitSeconds());

  // After each start-up step: nothing when the database is open, otherwise the next try or
  // the end of the wait.
  void afterStep();

 private:
  std::function<bool()> m_isOpen;
  std::function<void()> m_retry;
  std::function<void(int)> m_giveUp;
  int m_waitSeconds;
  QElapsedTimer m_since;
  QTimer m_retryTimer;
};

}  // namespace dt::cli
