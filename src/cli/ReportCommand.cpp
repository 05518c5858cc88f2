#include "cli/CliContext.h"
#include "cli/Command.h"
#include "db/DbError.h"
#include "einvoice/ConfiguredVersion.h"
#include "report/DailyReport.h"
#include "report/ReportFormats.h"

namespace dt::cli {

namespace {

// The database could not be read: the report's own exit status, apart from a wrong
// configuration (1) and a wrong command line (2).
constexpr int kExitDatabase = 3;

enum class Form { Table, Csv, Json };

struct ReportOptions {
  QDate day;
  Form form = Form::Table;
  bool help = false;
};

QString setForm(ReportOptions& o, Form form, bool& formGiven) {
  if (formGiven) return QStringLiteral("report: give at most one of --csv and --json");
  formGiven = true;
  o.form = form;
  return {};
}

// Returns an error text, empty when the arguments are good.
QString parse(const QStringList& args, ReportOptions& o) {
  bool formGiven = false;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& a = args.at(i);
    QString problem;
    if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
      o.help = true;
    } else if (a == QLatin1String("--csv") || a == QLatin1String("--json")) {
      problem = setForm(o, a == QLatin1String("--csv") ? Form::Csv : Form::Json, formGiven);
    } else if (a == QLatin1String("--day") && i + 1 < args.size() && !o.day.isValid()) {
      o.day = QDate::fromString(args.at(++i), QStringLiteral("yyyy-MM-dd"));
      if (!o.day.isValid()) problem = QStringLiteral("report: --day needs a date yyyy-mm-dd");
    } else {
      problem = QStringLiteral("report: unexpected argument: ") + a;
    }
    if (!problem.isEmpty()) return problem;
  }
  return {};
}

QString formatted(const report::DailyReport& made, Form form) {
  switch (form) {
    case Form::Csv:
      return report::reportCsv(made);
    case Form::Json:
      return report::reportJson(made);
    case Form::Table:
      break;
  }
  return report::reportTable(made);
}

int runReport(CliContext& context, const QStringList& args) {
  ReportOptions o;
  const QString problem = parse(args, o);
  if (auto done = context.answerCommandLine(reportCommand(), problem, o.help)) return *done;
  const QDate day =
      o.day.isValid() ? o.day : report::defaultReportDay(QDateTime::currentDateTime());
  bool databaseFailed = false;
  const int result = context.guarded([&] {
    const config::Settings settings = context.settings();
    const auto version = einvoice::configuredVersion(settings);
    try {
      std::unique_ptr<db::Connection> local = context.openConnection(false);
      context.out() << formatted(report::readDailyReport(*local, version, day), o.form);
      context.out().flush();
    } catch (const db::DbError&) {
      databaseFailed = true;
      throw;
    }
  });
  return databaseFailed ? kExitDatabase : result;
}

}  // namespace

Command reportCommand() {
  return {QStringLiteral("report"),
          QStringLiteral("reconcile a day's invoices with the messages written and uploaded"),
          QStringLiteral(
              "Usage: dtctl [--config FILE] report [--day yyyy-mm-dd] [--csv | --json]\n"
              "\n"
              "Reconciles one day (by default yesterday) of the local database: per message\n"
              "type of the configured version, the records of that day in the point-of-sale\n"
              "tables, how many of them were written, uploaded and refused, how many still\n"
              "wait, and the difference (records not uploaded); the invoice numbers of that\n"
              "day that more than one invoice carries; and per machine the invoice numbers\n"
              "skipped between the lowest and the highest it used that day.\n"
              "\n"
              "Options:\n"
              "  --day DATE  the day to reconcile, yyyy-mm-dd\n"
              "  --csv       comma-separated, as the daily file <eInvPath>/REPORT/yyyymmdd.csv\n"
              "  --json      one line of JSON\n"
              "\n"
              "Exit status: 0 the report was made (with or without findings), 1 a\n"
              "configuration it cannot use, 2 a wrong command line, 3 the database could\n"
              "not be read.\n"),
          runReport};
}

}  // namespace dt::cli
