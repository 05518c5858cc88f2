#include "einvoice/MigDataError.h"

namespace dt::einvoice {

MigDataError::MigDataError(const QString& message, Kind kind)
    : std::runtime_error(message.toStdString()), m_message(message), m_kind(kind) {}

}  // namespace dt::einvoice
