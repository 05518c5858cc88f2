/*
 * Sets the store and machine settings and maps both server names to the shared scripted servers.
 * It fixes the local clock at 10:05:00 and installs an event pump that counts its calls and runs
 * onPump. It puts the local server's clock at 08:03:20.350. The local connection is opened only
 * after its settings are applied, and each standard task code gets a recording routine.
 */
#include "support/SchedulerFixture.h"

#include "scheduler/TaskCodes.h"

#include <stdexcept>

namespace dt::test {

SchedulerFixture::SchedulerFixture() {
  state.settings.stno = QStringLiteral("S001");
  state.settings.macid = QStringLiteral("01");
  state.settings.outTimer = QStringLiteral("5");
  state.settings.svr1 = QStringLiteral("remote");
  state.settings.dbnm1 = QStringLiteral("HQ");
  state.settings.svr2 = QStringLiteral("local");
  state.settings.dbnm2 = QStringLiteral("POS");
  state.backendFactory =
      fakeBackends({{QStringLiteral("local"), local}, {QStringLiteral("remote"), remote}});
  state.localClock = [] { return at(QStringLiteral("10:05:00")); };
  state.eventPump = [this] {
    ++pumps;
    if (onPump) onPump();
  };
  local->clock = at(QStringLiteral("08:03:20"), 350);
  state.local.setSettings(state.localSettings());
  state.local.open();
  for (const QString& code : scheduler::standardTaskCodes()) addRoutine(code);
}

// The milliseconds are added after parsing, so at("08:03:20", 350) gives 08:03:20.350.
QDateTime SchedulerFixture::at(const QString& hhmmss, int msecs) {
  return QDateTime(QDate(2017, 2, 3), QTime::fromString(hhmmss, QStringLiteral("hh:mm:ss")))
      .addMSecs(msecs);
}

void SchedulerFixture::addRoutine(const QString& code) {
  registry.add(code, [this](state::AppState&, const QString& taskCode) {
    ran << taskCode;
    status.log << QStringLiteral("ran:") + taskCode;
    // The routine records itself in ran and in status.log before it throws, so a failing task
    // still shows as run.
    if (failWith.contains(taskCode))
      throw std::runtime_error(failWith.value(taskCode).toStdString());
  });
}

}  // namespace dt::test
