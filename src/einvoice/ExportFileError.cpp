#include "einvoice/ExportFileError.h"

namespace dt::einvoice {

ExportFileError::ExportFileError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message) {}

}  // namespace dt::einvoice
