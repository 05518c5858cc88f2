/*
 * Keeps the operator text both as a QString and as the runtime_error message.
 */
#include "shell/ConfigError.h"

namespace dt::shell {

ConfigError::ConfigError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message) {}

}  // namespace dt::shell
