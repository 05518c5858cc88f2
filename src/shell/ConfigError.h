#pragma once

#include "shell/TextError.h"

namespace dt::shell {

// A configuration file that cannot be written, or a value in it that cannot be turned into
// what the program needs (a whole number, a known version). The text is meant for the
// operator and is shown as it stands.
class ConfigError : public TextError {
 public:
  using TextError::TextError;
};

}  // namespace dt::shell
