#pragma once

#include "scheduler/ErrorBox.h"
#include "scheduler/TaskRegistry.h"
#include "state/AppState.h"
#include "support/Recorders.h"
#include "support/ScheduleServer.h"

#include <gtest/gtest.h>

namespace dt::test {

// A store's state with a scripted local server ("local", open) and a scripted remote server
// ("remote", closed), recorders for the operator and the status bar, and a registry whose
// routines record what they ran.
class SchedulerFixture : public ::testing::Test {
 protected:
  SchedulerFixture();

  // 2017-02-03 (a Friday) at the given time.
  static QDateTime at(const QString& hhmmss, int msecs = 0);
  // Registers a routine for `code` that records "<code>" in `ran` and can be made to fail.
  void addRoutine(const QString& code);
  QStringList ran;
  QHash<QString, QString> failWith;  // code -> error text its routine raises

  std::shared_ptr<ScheduleServer> local = std::make_shared<ScheduleServer>();
  std::shared_ptr<ScheduleServer> remote = std::make_shared<ScheduleServer>();
  dt::test::OperatorRecorder op;
  dt::test::StatusRecorder status;
  state::AppState state{op, status};
  scheduler::TaskRegistry registry;
  scheduler::ErrorBox errors{op};
  int pumps = 0;
  std::function<void()> onPump;
};

}  // namespace dt::test
