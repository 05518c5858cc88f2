/*
 * Keeps the message as a QString and, through runtime_error, as what() text.
 */
#include "upload/FtpError.h"

namespace dt::upload {

FtpError::FtpError(FtpErrorKind kind, const QString& message, int replyCode)
    : std::runtime_error(message.toStdString()),
      m_kind(kind),
      m_message(message),
      m_replyCode(replyCode) {}

}  // namespace dt::upload
