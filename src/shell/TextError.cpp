/*
 * Keeps the message as a QString for display, and as UTF-8 for what().
 */
#include "shell/TextError.h"

namespace dt::shell {

TextError::TextError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message) {}

}  // namespace dt::shell
