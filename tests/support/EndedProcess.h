#pragma once

#include <gtest/gtest.h>
#include <QProcess>
#include <QString>

namespace dt::fixtures {

// The number of a process that has ended and been reaped: no process of this computer has
// it (until the system hands it out again, which takes far longer than a test).
inline qint64 endedProcess() {
  QProcess p;
  p.start(QStringLiteral("true"), {});
  EXPECT_TRUE(p.waitForStarted());
  const qint64 pid = p.processId();
  EXPECT_TRUE(p.waitForFinished());
  return pid;
}

}  // namespace dt::fixtures
