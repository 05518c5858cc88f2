#include "demo/DemoError.h"

namespace dt::demo {

DemoError::DemoError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message) {}

}  // namespace dt::demo
