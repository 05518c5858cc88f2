#include "common/TextError.h"

namespace dt::common {

TextError::TextError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message) {}

}  // namespace dt::common
