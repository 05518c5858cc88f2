#pragma once

#include "support/Recorders.h"

#include <QEventLoop>
#include <QString>
#include <QTimer>

namespace dt::screens::test {

// The operator recorder of all tests: messages shown, questions answered.
using MessageRecorder = dt::test::OperatorRecorder;

// Lets the event loop run for a while, so that due timers and posted events are served.
inline void runEventsFor(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace dt::screens::test
