#pragma once

#include <QObject>
#include <functional>
#include <memory>

namespace dt::platform {

// Turns the requests to end the process (SIGINT, SIGTERM; Ctrl+C and Ctrl+Break on Windows)
// into a call on the event loop's thread, so the program decides itself when to stop instead
// of being cut off in the middle of a file. The signal handler only writes one byte into a
// pipe that the event loop watches; the callback runs as an ordinary event. One watcher at a
// time; the destructor puts the previous handlers back.
class SignalWatcher {
 public:
  // `onSignal` gets the signal's name ("SIGINT", "SIGTERM").
  explicit SignalWatcher(std::function<void(const QString& signalName)> onSignal);
  ~SignalWatcher();
  SignalWatcher(const SignalWatcher&) = delete;
  SignalWatcher& operator=(const SignalWatcher&) = delete;

 private:
  struct Platform;
  std::function<void(const QString&)> m_onSignal;
  std::unique_ptr<Platform> m_platform;
};

}  // namespace dt::platform
