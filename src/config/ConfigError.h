#pragma once

#include "common/TextError.h"

namespace dt::config {

// A configuration file that cannot be written, or a value in it that cannot be turned into
// what the program needs (a whole number, a known version). The text is meant for the
// operator and is shown as it stands.
class ConfigError : public common::TextError {
 public:
  using TextError::TextError;
};

}  // namespace dt::config
