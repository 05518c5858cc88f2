#include "platform/LocalProcess.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QProcess>
#include <QSysInfo>
#include "support/EndedProcess.h"

#include <unistd.h>

namespace dt::platform {
namespace {

TEST(LocalProcess, ThisProcessIsNamedByHostNumberAndStartMark) {
  const LocalProcess self = currentProcess();
  EXPECT_EQ(self.host, QSysInfo::machineHostName());
  EXPECT_EQ(self.pid, QCoreApplication::applicationPid());
  EXPECT_FALSE(self.startMark.isEmpty());
  EXPECT_EQ(processStartMark(self.pid), self.startMark);
}

TEST(LocalProcess, RunningMeansTheSameProcessStillRuns) {
  const LocalProcess self = currentProcess();
  const qint64 ended = fixtures::endedProcess();
  struct Case {
    const char* name;
    qint64 pid;
    QString startMark;
    bool running;
  };
  const Case cases[] = {
      {"this process", self.pid, self.startMark, true},
      {"this process, no mark kept", self.pid, QString(), true},
      {"its number, reused by a later process", self.pid, QStringLiteral("1"), false},
      {"the parent, under its own mark", getppid(), processStartMark(getppid()), true},
      {"an ended process", ended, QString(), false},
      {"no process number", 0, QString(), false},
      {"a negative number (never a process group)", -1, QString(), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isProcessRunning(c.pid, c.startMark), c.running) << c.name;
  }
  EXPECT_EQ(processStartMark(ended), QString());
}

}  // namespace
}  // namespace dt::platform
