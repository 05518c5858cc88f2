#include "cli/BuildInfo.h"
#include "cli/CliContext.h"
#include "cli/Command.h"
#include "config/ConfigPath.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

namespace {

using dt::cli::Command;

QString generalHelp() {
  QString text = QStringLiteral(
      "Usage: dtctl [--config FILE] COMMAND [ARGS...]\n"
      "       dtctl COMMAND [ARGS...] [--config FILE]\n"
      "\n"
      "Command-line companion of the store data-transfer program dt.\n"
      "\n"
      "Options:\n"
      "  --config FILE  the configuration file to use, before or after the command name\n"
      "                 (once); by default the one of dt:\n"
      "                 ");
  text += dt::config::configFilePath(QStringLiteral("dt"));
  text += QStringLiteral(
      "\n  -h, --help     this help; 'dtctl COMMAND --help' explains a command\n"
      "  --version      the version of this build (and its git commit)\n"
      "\nCommands:\n");
  for (const Command& c : dt::cli::commandTable()) {
    text += QStringLiteral("  %1  %2\n").arg(c.name, -8).arg(c.summary);
  }
  return text;
}

// Options of the commands whose next argument is a value, never an option of dtctl
// (`sql -Q --config` runs the text "--config").
bool takesValue(const QString& option) {
  return option == QLatin1String("-Q") || option == QLatin1String("-i") ||
         option == QLatin1String("--for") || option == QLatin1String("--day");
}

// Reads --config FILE or --config=FILE at args[i] into `path`, taking it out of `args`.
// False when args[i] is no --config option; `problem` is set when it is one that is wrong.
bool takeConfigOption(QStringList& args, qsizetype i, QString& path, QString& problem) {
  const QString option = args.at(i);
  QString value;
  if (option == QLatin1String("--config")) {
    if (i + 1 >= args.size()) {
      problem = QStringLiteral("--config needs a file name");
      return true;
    }
    value = args.takeAt(i + 1);
  } else if (option.startsWith(QLatin1String("--config="))) {
    value = option.mid(9);
  } else {
    return false;
  }
  args.removeAt(i);
  // An empty --config= means dt's own file, as it always has.
  if (!path.isNull()) problem = QStringLiteral("--config given twice");
  path = value;
  return true;
}

// Takes the --config options that follow the command name out of its arguments.
QString takeConfigAfterCommand(QStringList& args, QString& path) {
  QString problem;
  for (qsizetype i = 0; i < args.size() && problem.isEmpty();) {
    if (takesValue(args.at(i))) {
      i += 2;
    } else if (!takeConfigOption(args, i, path, problem)) {
      ++i;
    }
  }
  return problem;
}

const Command* findCommand(const QString& name) {
  for (const Command& c : dt::cli::commandTable()) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);
  const auto usageError = [&err](const QString& problem) {
    err << "dtctl: " << problem << "\n";
    return dt::cli::kExitUsage;
  };
  QStringList args = QCoreApplication::arguments().mid(1);
  QString configPath;  // null until a --config option names it
  QString problem;
  while (!args.isEmpty() && args.first().startsWith(QLatin1Char('-'))) {
    if (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
      out << generalHelp();
      return dt::cli::kExitOk;
    }
    if (args.first() == QLatin1String("--version")) {
      out << "dtctl " << dt::cli::kBuildVersion << "\n";
      return dt::cli::kExitOk;
    }
    if (!takeConfigOption(args, 0, configPath, problem)) {
      err << "dtctl: unknown option: " << args.first() << "\n" << generalHelp();
      return dt::cli::kExitUsage;
    }
    if (!problem.isEmpty()) return usageError(problem);
  }
  if (args.isEmpty()) {
    err << generalHelp();
    return dt::cli::kExitUsage;
  }
  const QString name = args.takeFirst();
  const Command* command = findCommand(name);
  if (!command) {
    err << "dtctl: unknown command: " << name << "\n" << generalHelp();
    return dt::cli::kExitUsage;
  }
  problem = takeConfigAfterCommand(args, configPath);
  if (!problem.isEmpty()) return usageError(problem);
  if (configPath.isEmpty()) configPath = dt::config::configFilePath(QStringLiteral("dt"));
  dt::cli::CliContext context(configPath, out, err);
  return command->run(context, args);
}
