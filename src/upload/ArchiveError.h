#pragma once

#include "common/TextError.h"

namespace dt::upload {

// A sent file that could not be moved into its archive directory (the BAK directory gone,
// the disk full, the file locked). The file stays waiting and is sent again next run.
class ArchiveError : public common::TextError {
 public:
  using TextError::TextError;
};

}  // namespace dt::upload
