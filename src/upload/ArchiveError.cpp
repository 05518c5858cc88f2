#include "upload/ArchiveError.h"

namespace dt::upload {

ArchiveError::ArchiveError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message) {}

}  // namespace dt::upload
