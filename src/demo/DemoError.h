#pragma once

#include "common/TextError.h"

namespace dt::demo {

// Why a demo store could not be made (the folder already holds one, a file cannot be
// written). The text is shown to the person who asked for the demo as it stands.
class DemoError : public common::TextError {
 public:
  using TextError::TextError;
};

}  // namespace dt::demo
