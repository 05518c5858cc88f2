#pragma once

#include <QString>
#include <stdexcept>

namespace dt::upload {

// A sent file that could not be moved into its archive directory (the BAK directory gone,
// the disk full, the file locked). The file stays waiting and is sent again next run.
class ArchiveError : public std::runtime_error {
 public:
  explicit ArchiveError(const QString& message);

  QString message() const { return m_message; }

 private:
  QString m_message;
};

}  // namespace dt::upload
