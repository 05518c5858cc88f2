#include "cli/CliContext.h"
#include "cli/Command.h"
#include "config/ConfigError.h"
#include "db/DbError.h"
#include "einvoice/ConfiguredVersion.h"
#include "status/StatusJson.h"
#include "status/StoreStatusReader.h"

#include <unistd.h>
#include <QJsonDocument>

namespace dt::cli {

namespace {

// The exit status of each state, and of a status that could not be read.
constexpr int kExitUnreadable = 3;

int exitCodeOf(status::StoreState state) {
  switch (state) {
    case status::StoreState::Ok:
      return kExitOk;
    case status::StoreState::Warning:
      return 1;
    case status::StoreState::Late:
      return 2;
  }
  return kExitUnreadable;
}

QString coloured(status::StoreState state, bool terminal) {
  const QString word = status::stateWord(state);
  if (!terminal) return word;
  static const char* const colours[] = {"32", "33", "31"};
  return QStringLiteral("\x1b[1;%1m%2\x1b[0m")
      .arg(QLatin1String(colours[static_cast<int>(state)]), word);
}

QString oldestText(const status::TypeStatus& type) {
  if (!type.oldest) return QStringLiteral("-");
  const status::OldestItem& item = *type.oldest;
  return QStringLiteral("%1 %2 %3 due %4 (%5 h)")
      .arg(item.invoice, item.date.toString(QStringLiteral("yyyy-MM-dd")),
           item.buyer == status::BuyerKind::Business ? QStringLiteral("business")
                                                     : QStringLiteral("consumer"),
           item.deadline.toString(QStringLiteral("yyyy-MM-dd hh:mm")))
      .arg(item.hoursLeft, 0, 'f', 1);
}

void printTable(QTextStream& out, const status::StoreStatus& s, bool terminal) {
  out << "state " << coloured(s.state, terminal) << "  at "
      << s.now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) << "  MIG " << s.mig << '\n';
  for (const QString& reason : s.reasons) out << "  " << reason << '\n';
  out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7  %8\n")
             .arg(QStringLiteral("type"), -6)
             .arg(QStringLiteral("waiting"), 8)
             .arg(QStringLiteral("refused"), 8)
             .arg(QStringLiteral("in SRC"), 7)
             .arg(QStringLiteral("unconf"), 7)
             .arg(QStringLiteral("today"), 6)
             .arg(QStringLiteral("7 days"), 7)
             .arg(QStringLiteral("oldest not uploaded"));
  for (const status::TypeStatus& t : s.types) {
    out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7  %8\n")
               .arg(t.type, -6)
               .arg(t.waiting, 8)
               .arg(t.refused, 8)
               .arg(t.written, 7)
               .arg(t.unconfirmed, 7)
               .arg(t.uploadedToday, 6)
               .arg(t.uploaded7Days, 7)
               .arg(oldestText(t));
  }
  out << "last upload: ";
  if (!s.lastUpload) {
    out << "never\n";
  } else {
    out << s.lastUpload->time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) << ", "
        << s.lastUpload->sent << " sent";
    if (!s.lastUpload->error.isEmpty()) out << ", error: " << s.lastUpload->error;
    out << '\n';
  }
  out.flush();
}

status::StoreStatus readStatus(CliContext& context) {
  const config::Settings settings = context.settings();
  std::unique_ptr<db::Connection> local = context.openConnection(false);
  const status::StatusSources sources{settings.stno, settings.eInvPath,
                                      einvoice::configuredVersion(settings), settings.prmin};
  return status::readStoreStatus(*local, sources, QDateTime::currentDateTime());
}

int runStatus(CliContext& context, const QStringList& args) {
  const bool help = asksForHelp(args);
  const bool json = args.contains(QStringLiteral("--json"));
  QString problem;
  for (const QString& a : args) {
    if (!help && a != QLatin1String("--json"))
      problem = QStringLiteral("status: unexpected argument: ") + a;
  }
  if (auto done = context.answerCommandLine(statusCommand(), problem, help)) return *done;
  try {
    const status::StoreStatus s = readStatus(context);
    if (json) {
      context.out() << QJsonDocument(status::statusJson(s)).toJson(QJsonDocument::Compact) << '\n';
      context.out().flush();
    } else {
      printTable(context.out(), s, isatty(STDOUT_FILENO) == 1);
    }
    return exitCodeOf(s.state);
  } catch (const config::ConfigError& e) {
    context.fail(QStringLiteral("status: ") + e.message());
  } catch (const db::DbError& e) {
    context.fail(QStringLiteral("status: the database cannot be read: ") + e.message());
  }
  return kExitUnreadable;
}

}  // namespace

Command statusCommand() {
  return {QStringLiteral("status"),
          QStringLiteral("whether every invoice reaches the platform in time"),
          QStringLiteral(
              "Usage: dtctl [--config FILE] status [--json]\n"
              "\n"
              "Reads the store's database and message folders and prints, per message type of\n"
              "the configured version, the records waiting for the export, the refused ones,\n"
              "the files waiting for the upload, the uploads of today and of the last 7 days\n"
              "and the oldest item not yet uploaded with its legal deadline; then the last\n"
              "upload. Consumer invoices are due by the end of the 2nd day after issue,\n"
              "business invoices by the end of the 7th.\n"
              "\n"
              "  --json   one JSON object for monitoring instead of the table\n"
              "\n"
              "Exit status: 0 OK, 1 WARNING (a deadline less than 24 hours away, the upload\n"
              "failed on its last 3 runs, or MIG 3.1 after 2026-01-01), 2 LATE (a deadline\n"
              "has passed), 3 the configuration or the database cannot be read.\n"),
          runStatus};
}

}  // namespace dt::cli
