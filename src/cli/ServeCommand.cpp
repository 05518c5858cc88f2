#include "cli/CliContext.h"
#include "cli/Command.h"
#include "cli/ServeConfigCheck.h"
#include "cli/ServeDatabaseWait.h"
#include "cli/ServeLog.h"
#include "cli/ServeOperatorChannel.h"
#include "cli/ServeStatusOutput.h"
#include "cli/ServeStoreState.h"
#include "clock/SystemClockSetter.h"
#include "platform/SignalWatcher.h"
#include "scheduler/ErrorBox.h"
#include "scheduler/SafeStop.h"
#include "scheduler/Scheduler.h"
#include "scheduler/StoreLease.h"
#include "scheduler/StoreStatusWatch.h"
#include "scheduler/TaskRegistry.h"
#include "startup/StandardStartup.h"
#include "startup/StandardTasks.h"
#include "startup/Startup.h"
#include "state/AppState.h"

#include <QCoreApplication>
#include <QTimer>
#include <cmath>
#include <optional>

namespace dt::cli {

namespace {

struct ServeOptions {
  std::optional<int> forMilliseconds;
  bool noClock = false;
};

// Reads the command's arguments into `options`; the problem as text, or empty.
QString parseServeOptions(QStringList args, ServeOptions& options) {
  while (!args.isEmpty()) {
    const QString arg = args.takeFirst();
    if (arg == QLatin1String("--no-clock")) {
      options.noClock = true;
    } else if (arg == QLatin1String("--for") || arg.startsWith(QLatin1String("--for="))) {
      const QString value = arg.contains(QLatin1Char('='))
                                ? arg.section(QLatin1Char('='), 1)
                                : (args.isEmpty() ? QString() : args.takeFirst());
      bool ok = false;
      const double seconds = value.toDouble(&ok);
      // Up to a bit less than 24 days, what one timer can wait for. Not a number (NaN)
      // fails every comparison, so only a finite value is compared at all.
      if (!ok || !std::isfinite(seconds) || seconds <= 0 || seconds > 2'000'000) {
        return QStringLiteral("serve: --for needs a number of seconds, not '%1'").arg(value);
      }
      options.forMilliseconds = qMax(1, qRound(seconds * 1000));
    } else {
      return QStringLiteral("serve: unexpected argument: ") + arg;
    }
  }
  return QString();
}

// The event loop of the program, until a stop request has reached a safe point.
void runUntilStopped(scheduler::SafeStop& stop, ServeLog& log, std::optional<int> forMilliseconds) {
  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, [&] {
    log.line(QStringLiteral("執行時間已到，目前的工作結束後停止"));
    stop.request();
  });
  if (forMilliseconds) deadline.start(*forMilliseconds);
  QCoreApplication::exec();
}

// The computer's clock, unless --no-clock; a refusal to set it is said once, as a warning.
std::unique_ptr<clock::SystemClockSetter> serveClock(ServeLog& log, const ServeOptions& options) {
  if (options.noClock) return nullptr;
  std::unique_ptr<clock::SystemClockSetter> clock = clock::makePlatformClockSetter();
  clock->setRefusalNotice([&log](const QString& reason) {
    log.line(QStringLiteral("clock: the computer's clock was not set: ") + reason,
             ServeLog::Priority::Warning);
  });
  return clock;
}

// The lines and stderr messages of a start-up that armed nothing (a configuration that
// is missing, incomplete or refused): nobody is there to fix it, so serve ends with 1.
int refuseStartUp(CliContext& context, ServeLog& log) {
  log.line(QStringLiteral("排程未啟動，程式結束"), ServeLog::Priority::Error);
  QString reason = unusableConfigReason(context.configPath());
  if (reason.isEmpty()) reason = QStringLiteral("the start-up failed; see the lines above");
  context.out().flush();
  context.fail(QStringLiteral("serve: ") + reason);
  return kExitFailure;
}

int serve(CliContext& context, ServeLog& log, const ServeOptions& options) {
  ServeOperatorChannel op(log);
  ServeStatusOutput status(log);
  state::AppState state(op, status);
  context.prepareState(state);
  const std::unique_ptr<clock::SystemClockSetter> clock = serveClock(log, options);
  scheduler::ErrorBox errors(op);
  scheduler::TaskRegistry registry;
  startup::registerStandardTasks(registry, clock.get());
  scheduler::Scheduler scheduler(state, registry, errors);
  startup::Startup startup(state, scheduler, errors,
                           startup::standardStartupHooks(state, clock.get()));
  // Made after the scheduler: the store's state is read after each tick's work.
  ServeStoreState storeState(log);
  scheduler::StoreStatusWatch statusWatch(state, storeState);

  scheduler::SafeStop stop(state, [] { QCoreApplication::quit(); });
  // Watched from the start: a signal during the start-up waits in the pipe and stops the
  // program as soon as the event loop runs, instead of killing it in the schema bootstrap.
  platform::SignalWatcher watcher([&](const QString& signalName) {
    log.line(QStringLiteral("收到 %1，目前的工作結束後停止").arg(signalName));
    stop.request();
  });

  // Another process runs this store's schedule: say who, and end with 1 once the work at hand
  // (none, at a refused start) is done. A store database that stays unreachable ends it
  // with 75 the same way.
  int exitCode = kExitOk;
  const auto end = [&](int code, const QString& message) {
    if (exitCode != kExitOk) return;
    exitCode = code;
    context.out().flush();
    context.fail(QStringLiteral("serve: ") + message);
    stop.request();
  };
  scheduler.setLeaseRefusedHandler([&](const scheduler::LeaseHolder& holder) {
    end(kExitFailure,
        QStringLiteral("store %1, machine %2 is already run by %3; stopping")
            .arg(state.settings.stno, state.settings.macid, scheduler::leaseHolderText(holder)));
  });
  StoreDatabaseWait databaseWait(
      [&] { return stop.requested() || state.local.isOpen(); }, [&] { startup.runStartUpStep(); },
      [&](int seconds) {
        end(kExitStoreDatabaseUnreachable,
            QStringLiteral("the store database %1 on %2 is still unreachable after %3 seconds; "
                           "stopping")
                .arg(state.settings.dbnm2, state.settings.svr2)
                .arg(seconds));
      });
  // Connected after the start-up's own handler, so it runs once the step is done.
  QObject::connect(&state.startUpStepTimer, &QTimer::timeout, [&] { databaseWait.afterStep(); });

  log.line(QStringLiteral("%1 啟動，設定檔 %2").arg(state.title, state.configPath));
  startup.run();
  // Without a configuration file, with missing values or with a value that is no number,
  // the start-up arms nothing: the window would wait for the operator, here nobody is.
  if (!state.startUpStepTimer.isActive()) return refuseStartUp(context, log);
  runUntilStopped(stop, log, options.forMilliseconds);
  log.line(QStringLiteral("程式已停止"));
  return exitCode;
}

// A file it may not read is said as such before anything starts, instead of reading as a
// file without values.
int serve(CliContext& context, const ServeOptions& options) {
  ServeLog log(context.out());
  context.setErrorMark(log.priorityMark(ServeLog::Priority::Error));
  const QString unreadable = unreadableConfigReason(context.configPath());
  if (!unreadable.isEmpty()) {
    context.fail(QStringLiteral("serve: ") + unreadable);
    return kExitFailure;
  }
  return serve(context, log, options);
}

int runServe(CliContext& context, const QStringList& args) {
  const bool help = asksForHelp(args);
  ServeOptions options;
  const QString problem = help ? QString() : parseServeOptions(args, options);
  if (auto done = context.answerCommandLine(serveCommand(), problem, help)) return *done;
  return serve(context, options);
}

}  // namespace

Command serveCommand() {
  return {
      QStringLiteral("serve"),
      QStringLiteral("run the scheduler and the task runner without a window"),
      QStringLiteral(
          "Usage: dtctl [--config FILE] serve [--for SECONDS] [--no-clock]\n"
          "\n"
          "Starts the program as the window does, without the window: reads and checks the\n"
          "configuration, creates or upgrades the program's tables, writes the start log,\n"
          "and one second later opens the local database for good, sets the computer's clock\n"
          "from it and starts the scheduler; the task runner works the queue off every five\n"
          "seconds. Every status text, connection label, message and error is printed on\n"
          "stdout as one line: 'yyyy-mm-dd hh:mm:ss ' and the text, the window's labels after\n"
          "a name ('store database: ', 'scheduler: '). Under systemd (JOURNAL_STREAM set) a\n"
          "line starts with its priority instead: <3> error, <4> warning, <6> the rest.\n"
          "Each failure a task logged is an error line, 'INVC0401 failed: ' and the failure.\n"
          "The store's deadline state (as dtctl status gives it, read at most once a minute)\n"
          "is a line when it is first read and whenever it changes: 'store state: OK', or\n"
          "WARNING (a warning line) or LATE (an error line) with the causes in brackets.\n"
          "Questions are answered No. A clock the system refuses to set is said once.\n"
          "\n"
          "SIGINT or SIGTERM stops it after the work at hand (the runner finishes its tick;\n"
          "no file or row is left half done); it then exits with 0. A configuration it cannot\n"
          "use (no file, a file it may not read, a required key without a value, a value it\n"
          "refuses such as OUTimer=0) is reported as the window does, named on stderr, and it\n"
          "exits with 1. A store database that cannot be opened is tried every 15 seconds;\n"
          "still unreachable after five minutes, it exits with 75 (DT_SERVE_DB_WAIT_SECONDS\n"
          "shortens the wait, for tests).\n"
          "\n"
          "One process runs a store's schedule: serve holds the lease of the store and\n"
          "machine (STNO, MACID) in the store's database while it runs. When another process\n"
          "(dt in the tray, another serve) holds it, serve names that process on stderr and\n"
          "exits with 1. A lease of a process that has ended on this computer, or of another\n"
          "computer that has not renewed it for ten minutes, is taken over.\n"
          "\n"
          "Options:\n"
          "  --for SECONDS  stop by itself, the same way, after that many seconds (a number\n"
          "                 above 0 and up to 2000000; fractions are allowed)\n"
          "  --no-clock     never set the computer's clock, whatever the SetClock setting says\n"
          "                 (by default it is set when SetClock is on, as the window does)\n"),
      runServe};
}

}  // namespace dt::cli
