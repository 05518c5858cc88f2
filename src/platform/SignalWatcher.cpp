#include "platform/SignalWatcher.h"

#include <QString>
#include <stdexcept>

#ifdef _WIN32
#include <QTimer>
#include <atomic>
#include <csignal>
#else
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <QSocketNotifier>
#include <cerrno>
#endif

namespace dt::platform {

#ifdef _WIN32

// The console control handler runs on a thread of its own; the event loop looks at the flag.
namespace {
std::atomic<int> g_pending{0};
extern "C" void onSignalWin(int signal) { g_pending.store(signal); }
}  // namespace

struct SignalWatcher::Platform {
  QTimer poll;
  void (*oldInt)(int) = nullptr;
  void (*oldTerm)(int) = nullptr;
};

SignalWatcher::SignalWatcher(std::function<void(const QString&)> onSignal)
    : m_onSignal(std::move(onSignal)), m_platform(std::make_unique<Platform>()) {
  m_platform->oldInt = std::signal(SIGINT, onSignalWin);
  m_platform->oldTerm = std::signal(SIGTERM, onSignalWin);
  m_platform->poll.setInterval(200);
  QObject::connect(&m_platform->poll, &QTimer::timeout, [this] {
    const int signal = g_pending.exchange(0);
    if (signal == 0) return;
    // The C runtime resets the handler after each signal.
    std::signal(signal, onSignalWin);
    m_onSignal(signal == SIGINT ? QStringLiteral("SIGINT") : QStringLiteral("SIGTERM"));
  });
  m_platform->poll.start();
}

SignalWatcher::~SignalWatcher() {
  std::signal(SIGINT, m_platform->oldInt);
  std::signal(SIGTERM, m_platform->oldTerm);
}

#else

namespace {

int g_writeEnd = -1;

extern "C" void onSignalPosix(int signal) {
  const int saved = errno;
  const char byte = static_cast<char>(signal);
  // Nothing else is safe in a signal handler; a full pipe already holds a request.
  (void)!write(g_writeEnd, &byte, 1);
  errno = saved;
}

}  // namespace

struct SignalWatcher::Platform {
  int fds[2] = {-1, -1};
  struct sigaction oldInt {};
  struct sigaction oldTerm {};
  std::unique_ptr<QSocketNotifier> notifier;
};

SignalWatcher::SignalWatcher(std::function<void(const QString&)> onSignal)
    : m_onSignal(std::move(onSignal)), m_platform(std::make_unique<Platform>()) {
  if (g_writeEnd != -1) throw std::logic_error("only one SignalWatcher at a time");
  if (pipe2(m_platform->fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::runtime_error("SignalWatcher: no pipe");
  }
  g_writeEnd = m_platform->fds[1];
  m_platform->notifier =
      std::make_unique<QSocketNotifier>(m_platform->fds[0], QSocketNotifier::Read);
  QObject::connect(m_platform->notifier.get(), &QSocketNotifier::activated, [this] {
    char bytes[16];
    const ssize_t n = read(m_platform->fds[0], bytes, sizeof bytes);
    for (ssize_t i = 0; i < n; ++i) {
      m_onSignal(bytes[i] == SIGINT ? QStringLiteral("SIGINT") : QStringLiteral("SIGTERM"));
    }
  });
  struct sigaction action {};
  action.sa_handler = onSignalPosix;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, &m_platform->oldInt);
  sigaction(SIGTERM, &action, &m_platform->oldTerm);
}

SignalWatcher::~SignalWatcher() {
  sigaction(SIGINT, &m_platform->oldInt, nullptr);
  sigaction(SIGTERM, &m_platform->oldTerm, nullptr);
  m_platform->notifier.reset();
  g_writeEnd = -1;
  close(m_platform->fds[0]);
  close(m_platform->fds[1]);
}

#endif

}  // namespace dt::platform
