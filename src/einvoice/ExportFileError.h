#pragma once

#include <QString>
#include <stdexcept>

namespace dt::einvoice {

// A message file that could not be written (the SRC directory gone, the disk full). It ends
// the export's walk like a failed statement does.
class ExportFileError : public std::runtime_error {
 public:
  explicit ExportFileError(const QString& message);

  QString message() const { return m_message; }

 private:
  QString m_message;
};

}  // namespace dt::einvoice
