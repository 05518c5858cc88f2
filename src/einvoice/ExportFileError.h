#pragma once

#include "common/TextError.h"

namespace dt::einvoice {

// A message file that could not be written (the SRC directory gone, the disk full). It ends
// the export's walk like a failed statement does.
class ExportFileError : public common::TextError {
 public:
  using TextError::TextError;
};

}  // namespace dt::einvoice
