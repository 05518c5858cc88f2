#pragma once

#include "shell/StoreConfig.h"

namespace dt::shell {
class AppState;
}

namespace dt::screens {

// The configuration steps of the start-up sequence: the running values from the file, the
// warning for a missing file and the joined warning for missing required values. Kept here
// until the scheduler's start-up sequence takes them over together with the steps that
// follow (catalogue, runner, schema, start log).
class ConfigStartup {
 public:
  // The configuration file's running values into the state (the connection labels, the timer
  // field and every setting).
  static void apply(const shell::StoreConfig& config, shell::AppState& state);

  // Reads the file at state.configPath (built from the program file's name when empty).
  // Missing file: warning " 尚未設定參數 !! ", true (the sequence goes on). Missing values:
  // their warning, false (the sequence stops). A value that is not a whole number raises
  // ConfigError after the values read before it have been applied.
  static bool readAtStart(shell::AppState& state);
};

}  // namespace dt::screens
