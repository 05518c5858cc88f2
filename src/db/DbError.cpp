#include "db/DbError.h"

namespace dt::db {

DbError::DbError(const QString& message, int nativeCode, const QString& sqlState)
    : std::runtime_error(message.toStdString()),
      m_message(message),
      m_nativeCode(nativeCode),
      m_sqlState(sqlState) {}

}  // namespace dt::db
