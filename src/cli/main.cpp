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
      "\n"
      "Command-line companion of the store data-transfer program dt.\n"
      "\n"
      "Options:\n"
      "  --config FILE  the configuration file to use; by default the one of dt:\n"
      "                 ");
  text += dt::config::configFilePath(QStringLiteral("dt"));
  text += QStringLiteral(
      "\n  -h, --help     this help; 'dtctl COMMAND --help' explains a command\n"
      "\nCommands:\n");
  for (const Command& c : dt::cli::commandTable()) {
    text += QStringLiteral("  %1  %2\n").arg(c.name, -8).arg(c.summary);
  }
  return text;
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
  QStringList args = QCoreApplication::arguments().mid(1);
  QString configPath;
  while (!args.isEmpty() && args.first().startsWith(QLatin1Char('-'))) {
    const QString option = args.takeFirst();
    if (option == QLatin1String("--help") || option == QLatin1String("-h")) {
      out << generalHelp();
      return dt::cli::kExitOk;
    }
    if (option == QLatin1String("--config") && !args.isEmpty()) {
      configPath = args.takeFirst();
    } else if (option.startsWith(QLatin1String("--config="))) {
      configPath = option.mid(9);
    } else {
      err << "dtctl: unknown option: " << option << "\n" << generalHelp();
      return dt::cli::kExitUsage;
    }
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
  if (configPath.isEmpty()) configPath = dt::config::configFilePath(QStringLiteral("dt"));
  dt::cli::CliContext context(configPath, out, err);
  return command->run(context, args);
}
