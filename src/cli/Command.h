#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace dt::cli {

class CliContext;

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // the work failed (server refused, no configuration)
inline constexpr int kExitUsage = 2;    // the command line was wrong

// One subcommand of dtctl. Each lives in a file of its own and is listed once in the
// command table, so a new subcommand is a new file and one line there.
struct Command {
  QString name;
  QString summary;  // one line for the command list
  QString usage;    // the command's own help
  std::function<int(CliContext& context, const QStringList& args)> run;
};

// Whether the arguments ask for the command's help (--help or -h anywhere among them).
bool asksForHelp(const QStringList& args);

// Every subcommand, in the order the help lists them.
const std::vector<Command>& commandTable();

Command sqlCommand();
Command schemaCommand();
Command runCommand();
Command serveCommand();
Command demoCommand();
Command statusCommand();
Command reportCommand();
Command checkCommand();

}  // namespace dt::cli
