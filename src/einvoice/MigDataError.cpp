#include "einvoice/MigDataError.h"

namespace dt::einvoice {

MigDataError::MigDataError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message) {}

}  // namespace dt::einvoice
