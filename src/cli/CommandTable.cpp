#include "cli/Command.h"

namespace dt::cli {

bool asksForHelp(const QStringList& args) {
  return args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"));
}

const std::vector<Command>& commandTable() {
  static const std::vector<Command> table = {sqlCommand(),    schemaCommand(), runCommand(),
                                             serveCommand(),  demoCommand(),   statusCommand(),
                                             reportCommand(), checkCommand()};
  return table;
}

}  // namespace dt::cli
