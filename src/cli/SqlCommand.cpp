#include "cli/CliContext.h"
#include "cli/Command.h"
#include "cli/ResultPrinter.h"

#include <QFile>
#include <QRegularExpression>

namespace dt::cli {

namespace {

struct SqlOptions {
  bool remote = false;
  QString text;
  QString file;
  bool help = false;
};

// Returns an error text, empty when the arguments are good.
QString parse(const QStringList& args, SqlOptions& o) {
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& a = args.at(i);
    if (a == QLatin1String("--remote")) {
      o.remote = true;
    } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
      o.help = true;
    } else if ((a == QLatin1String("-Q") || a == QLatin1String("-i")) && i + 1 < args.size()) {
      (a == QLatin1String("-Q") ? o.text : o.file) = args.at(++i);
    } else {
      return QStringLiteral("sql: unexpected argument: ") + a;
    }
  }
  if (o.help) return {};
  if (o.text.isEmpty() == o.file.isEmpty()) {
    return QStringLiteral("sql: give either -Q TEXT or -i FILE");
  }
  return {};
}

// Lines holding only GO end a batch, as sqlcmd reads scripts; the batches run in order.
QStringList batchesOf(const QString& script) {
  static const QRegularExpression go(
      QStringLiteral("^[ \\t]*GO[ \\t]*\\r?$"),
      QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
  QStringList out;
  for (const QString& batch : script.split(go)) {
    if (!batch.trimmed().isEmpty()) out << batch;
  }
  return out;
}

int runSql(CliContext& context, const QStringList& args) {
  SqlOptions o;
  const QString problem = parse(args, o);
  if (auto done = context.answerCommandLine(sqlCommand(), problem, o.help)) return *done;
  QString script = o.text;
  if (!o.file.isEmpty()) {
    QFile file(o.file);
    if (!file.open(QIODevice::ReadOnly)) {
      context.fail(QStringLiteral("sql: cannot read %1: %2").arg(o.file, file.errorString()));
      return kExitFailure;
    }
    script = QString::fromUtf8(file.readAll());
    if (script.startsWith(QChar(0xFEFF))) script.remove(0, 1);
  }
  return context.guarded([&] {
    std::unique_ptr<db::Connection> connection = context.openConnection(o.remote);
    ResultPrinter printer(context.out());
    for (const QString& batch : batchesOf(script)) {
      for (const db::ResultSet& rs : connection->executeBatch(batch).resultSets) printer.print(rs);
    }
  });
}

}  // namespace

Command sqlCommand() {
  return {QStringLiteral("sql"),
          QStringLiteral("run a T-SQL batch on the local (or remote) database"),
          QStringLiteral(
              "Usage: dtctl [--config FILE] sql [--remote] (-Q TEXT | -i FILE)\n"
              "\n"
              "Runs T-SQL on the local database of the configuration, or with --remote on the\n"
              "head-office database, through the same connection the program uses (the\n"
              "embedded engine when the server name is \"sqlite\").\n"
              "\n"
              "  -Q TEXT    the batch to run\n"
              "  -i FILE    a script file (UTF-8); lines holding only GO separate batches\n"
              "  --remote   use the remote connection (SVR1/DBNM1) instead of SVR2/DBNM2\n"
              "\n"
              "Each result set is printed as a line of column names followed by one line per\n"
              "row, values separated by tabs: NULL as NULL, date-times as\n"
              "yyyy-mm-dd hh:mm:ss.mmm, bits as 0/1. A blank line separates result sets.\n"
              "On an error the server's message goes to stderr and the exit status is 1;\n"
              "batches before the failing one stay done.\n"),
          runSql};
}

}  // namespace dt::cli
