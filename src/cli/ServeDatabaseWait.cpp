#include "cli/ServeDatabaseWait.h"

#include <QtGlobal>

namespace dt::cli {

int storeDatabaseWaitSeconds() {
  bool ok = false;
  const int seconds = qEnvironmentVariableIntValue("DT_SERVE_DB_WAIT_SECONDS", &ok);
  return ok && seconds > 0 ? seconds : kStoreDatabaseWaitSeconds;
}

StoreDatabaseWait::StoreDatabaseWait(std::function<bool()> isOpen, std::function<void()> retry,
                                     std::function<void(int)> giveUp, int waitSeconds)
    : m_isOpen(std::move(isOpen)),
      m_retry(std::move(retry)),
      m_giveUp(std::move(giveUp)),
      m_waitSeconds(waitSeconds) {
  m_retryTimer.setSingleShot(true);
  QObject::connect(&m_retryTimer, &QTimer::timeout, [this] {
    m_retry();
    afterStep();
  });
}

void StoreDatabaseWait::afterStep() {
  if (m_isOpen()) {
    m_since.invalidate();
    return;
  }
  if (!m_since.isValid()) m_since.start();
  const qint64 leftMs = qint64(m_waitSeconds) * 1000 - m_since.elapsed();
  if (leftMs <= 0) {
    m_giveUp(m_waitSeconds);
    return;
  }
  // The last try comes when the wait is over, so a database that answers by then is used.
  const qint64 everyMs = qBound(1, m_waitSeconds / 10, kStoreDatabaseRetrySeconds) * 1000;
  m_retryTimer.start(static_cast<int>(qMin(everyMs, leftMs)));
}

}  // namespace dt::cli
