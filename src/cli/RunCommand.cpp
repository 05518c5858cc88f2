#include "cli/CliContext.h"
#include "cli/Command.h"
#include "cli/RunSummary.h"
#include "clock/ServerClock.h"
#include "clock/SystemClockSetter.h"
#include "scheduler/ErrorBox.h"
#include "scheduler/StoreLease.h"
#include "scheduler/TaskCodes.h"
#include "scheduler/TaskRegistry.h"
#include "scheduler/TaskRunner.h"
#include "startup/StandardTasks.h"
#include "startup/StoreTaxId.h"
#include "state/AppState.h"

#include <memory>
#include <optional>

namespace dt::cli {

namespace {

// Every activity text of the task becomes one line on stdout, as the status bar would show
// it; the connection labels are left out. Each failure the task logged becomes a line on
// stderr, "<code>: <failure>".
class StatusLines : public state::StatusOutput {
 public:
  StatusLines(QTextStream& out, QTextStream& err) : m_out(out), m_err(err) {}
  void activity(const QString& text) override { m_out << text << Qt::endl; }
  void connectionLabel(Label, const QString&, Colour) override {}
  void taskFailed(const QString& taskCode, const QStringList& failures) override {
    m_out.flush();
    for (const QString& line : failures) m_err << taskCode << ": " << line << Qt::endl;
    m_failed = m_failed || !failures.isEmpty();
  }
  bool anyFailed() const { return m_failed; }

 private:
  QTextStream& m_out;
  QTextStream& m_err;
  bool m_failed = false;
};

// Warnings and errors meant for the operator go to stderr, information to stdout; questions
// are answered No, since nobody is there to answer them.
class ConsoleOperator : public state::OperatorChannel {
 public:
  ConsoleOperator(QTextStream& out, QTextStream& err) : m_out(out), m_err(err) {}
  void warning(const QString& text) override { toErr(text); }
  void error(const QString& text) override { toErr(text); }
  void information(const QString& text) override { m_out << text << Qt::endl; }
  bool confirm(const QString& text) override {
    toErr(text);
    return false;
  }

 private:
  void toErr(const QString& text) {
    m_out.flush();
    m_err << text << Qt::endl;
  }

  QTextStream& m_out;
  QTextStream& m_err;
};

struct RunOptions {
  QString code;
  bool help = false;
  bool now = false;      // the whole run-now of the window, with the sales slip transfer
  bool noClock = false;  // the transfer never sets the computer's clock
  bool force = false;    // runs while another process holds the store's lease
};

// Returns an error text, empty when the arguments are good. Options start with "-"; the
// one other argument is the task code, taken exactly as written.
QString parse(const QStringList& args, RunOptions& o) {
  for (const QString& a : args) {
    if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
      o.help = true;
    } else if (a == QLatin1String("--now")) {
      o.now = true;
    } else if (a == QLatin1String("--no-clock")) {
      o.noClock = true;
    } else if (a == QLatin1String("--force")) {
      o.force = true;
    } else if (a.startsWith(QLatin1Char('-'))) {
      return QStringLiteral("run: unknown option: ") + a;
    } else if (o.code.isNull()) {
      o.code = a;
    } else {
      return QStringLiteral("run: unexpected argument: ") + a;
    }
  }
  if (!o.help && o.code.isNull()) return QStringLiteral("run: give a task code");
  if (o.noClock && !o.now) return QStringLiteral("run: --no-clock goes with --now");
  return {};
}

// The state as the program's start-up leaves it: configuration read and applied, the
// local connection open, the key test on.
void prepare(state::AppState& state, CliContext& context) {
  context.prepareState(state);
  state.settings = context.settings();
  state.local.setSettings(state.localSettings());
  state.local.open();
  if (const auto fault = startup::storeTaxIdFault(state.local, state.settings.stno)) {
    context.err() << "dtctl: warning: " << startup::storeTaxIdNotice(*fault) << Qt::endl;
  }
  // The program's start time from the server: the upload archives under its date.
  state.serverStartTime = clock::readServerTime(state.local);
}

// The store's lease for the length of one run: taken when free, given back at the end.
class RunLease {
 public:
  explicit RunLease(state::AppState& state) : m_state(state) {}
  ~RunLease() { m_lease.release(m_state); }
  RunLease(const RunLease&) = delete;
  RunLease& operator=(const RunLease&) = delete;

  // False when another process holds it; a lease that cannot be read holds nothing up.
  bool take() { return m_lease.acquire(m_state) != scheduler::StoreLease::Outcome::HeldElsewhere; }
  const scheduler::LeaseHolder& holder() const { return m_lease.holder(); }

 private:
  state::AppState& m_state;
  scheduler::StoreLease m_lease;
};

// Where the store's logs stand before the task, for the summary; none when they cannot be
// read, and then no summary is printed.
std::optional<logs::LogMark> markBefore(state::AppState& state) {
  try {
    return logs::markLogs(state.local, state.settings.stno);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Runs the task (with --now the whole run-now) on the prepared state. Returns the exit
// status; errors of the task pass to the caller.
int runOnState(CliContext& context, state::AppState& state, const scheduler::TaskRegistry& registry,
               const RunOptions& o) {
  RunLease lease(state);
  if (!o.force && !lease.take()) {
    context.fail(QStringLiteral("run: store %1, machine %2 is run by %3; --force runs the task "
                                "anyway")
                     .arg(state.settings.stno, state.settings.macid,
                          scheduler::leaseHolderText(lease.holder())));
    return kExitFailure;
  }
  const std::optional<logs::LogMark> mark = markBefore(state);
  if (!o.now) {
    scheduler::executeTask(state, registry, o.code);
  } else if (!scheduler::runNow(state, registry, o.code)) {
    // Run-now without the head office runs nothing; the window only shows it on the head
    // office's connection label.
    context.out().flush();
    context.fail(QStringLiteral("run: the head-office database could not be opened"));
    return kExitFailure;
  }
  if (mark) {
    for (const QString& line : runSummary(state, o.code, *mark)) context.out() << line << Qt::endl;
  }
  return kExitOk;
}

int runTask(CliContext& context, const QStringList& args) {
  RunOptions o;
  const QString problem = parse(args, o);
  if (auto done = context.answerCommandLine(runCommand(), problem, o.help)) return *done;
  const std::unique_ptr<clock::SystemClockSetter> clock =
      o.now && !o.noClock ? context.platformClock() : nullptr;
  scheduler::TaskRegistry registry;
  startup::registerStandardTasks(registry, clock.get());
  if (!registry.contains(o.code)) {
    context.fail(QStringLiteral("run: unknown task code: %1; the task codes are %2")
                     .arg(o.code, scheduler::standardTaskCodes().join(QStringLiteral(", "))));
    return kExitUsage;
  }
  StatusLines status(context.out(), context.err());
  ConsoleOperator op(context.out(), context.err());
  state::AppState state(op, status);
  try {
    prepare(state, context);
    const int exit = runOnState(context, state, registry, o);
    // A task that logged a failure did not do its work, though it ran to its end.
    return exit == kExitOk && status.anyFailed() ? kExitFailure : exit;
  } catch (const std::exception& e) {
    context.out().flush();
    context.fail(scheduler::ErrorBox::textOf(e));
    return kExitFailure;
  }
}

}  // namespace

Command runCommand() {
  return {QStringLiteral("run"),
          QStringLiteral("run one task now (INVC0401, INVUPLOAD, ...); --now as run-now"),
          QStringLiteral(
              "Usage: dtctl [--config FILE] run [--now [--no-clock]] TASKCODE\n"
              "       dtctl [--config FILE] run --force [--now [--no-clock]] TASKCODE\n"
              "\n"
              "Runs one task as the program's runner does: opens the local database of the\n"
              "configuration and calls the routine of TASKCODE (exact spelling, e.g.\n"
              "INVC0401, INVC0501, INVC0701, INVD0401, INVD0501, or INVUPLOAD for the FTP\n"
              "upload of the waiting files). The invoice key test is always on. Each\n"
              "status text the task shows is printed as a line on stdout, each failure it\n"
              "logged (document log s_dtlog3 dir 7, 8 or 9, invoice log s_invuplog sts2 3)\n"
              "as a line on stderr. At the end a summary goes to stdout, one line per\n"
              "message type (\"C0401: 299 written, 1 refused\"; after the upload\n"
              "\"C0401: 12 sent, 0 left\" and the total \"INVUPLOAD: 12 sent, 0 left\").\n"
              "\n"
              "With --now it does what the window's run-now button (立即傳輸) does: opens the\n"
              "head-office database of the configuration, runs the task, then carries out a\n"
              "pending sales slip transfer request (filed by the re-send dialog): the slip's\n"
              "header, lines, invoice rows and payment rows are copied to the head office and\n"
              "the request is deleted. As the window does, the transfer sets the computer's\n"
              "clock to the head office's time when the SetClock setting is on.\n"
              "Without --now nothing is transferred.\n"
              "\n"
              "One process runs a store's tasks: the run takes the lease of the store and\n"
              "machine (STNO, MACID) in the store's database and gives it back at its end. While\n"
              "another process (dt in the tray, dtctl serve) holds it, run refuses and names\n"
              "that process; --force runs the task all the same.\n"
              "\n"
              "Options:\n"
              "  --now        the whole run-now: head-office connection, task, slip transfer\n"
              "  --no-clock   with --now: never set the computer's clock, whatever SetClock says\n"
              "  --force      run while another process holds the store's lease (support only)\n"
              "\n"
              "Exit status: 0 when the task (and the transfer) did its work, 1 when an error\n"
              "ended it, it logged a failure, another process holds the lease or, with --now,\n"
              "the head-office database could not be opened (the message goes to stderr), 2\n"
              "for a wrong command line or a task code that has no routine.\n"),
          runTask};
}

}  // namespace dt::cli
