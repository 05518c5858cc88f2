#pragma once

#include "common/TextError.h"

namespace dt::report {

// The daily report's file could not be written; the message names the file.
class ReportFileError : public common::TextError {
 public:
  using common::TextError::TextError;
};

}  // namespace dt::report
