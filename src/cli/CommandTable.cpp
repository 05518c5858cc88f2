#include "cli/Command.h"

namespace dt::cli {

const std::vector<Command>& commandTable() {
  static const std::vector<Command> table = {sqlCommand(), schemaCommand(), runCommand(),
                                             serveCommand(), demoCommand()};
  return table;
}

}  // namespace dt::cli
