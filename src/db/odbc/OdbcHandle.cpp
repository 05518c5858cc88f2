#include "db/odbc/OdbcHandle.h"

#include "db/DbError.h"
#include "db/odbc/OdbcDiagnostics.h"

#include <utility>

namespace dt::db {

OdbcHandle::OdbcHandle(SQLSMALLINT type, SQLHANDLE parent) : m_type(type) {
  const SQLRETURN rc = SQLAllocHandle(type, parent, &m_handle);
  if (SQL_SUCCEEDED(rc)) return;
  m_handle = SQL_NULL_HANDLE;
  const SQLSMALLINT parentType = type == SQL_HANDLE_STMT ? SQL_HANDLE_DBC : SQL_HANDLE_ENV;
  OdbcDiagnostics diag = OdbcDiagnostics::read(parentType, parent);
  if (diag.message.isEmpty()) diag.message = QStringLiteral("ODBC could not allocate a handle");
  throw DbError(diag.message, diag.nativeCode, diag.sqlState);
}

OdbcHandle::~OdbcHandle() { reset(); }

OdbcHandle::OdbcHandle(OdbcHandle&& other) noexcept
    : m_type(other.m_type), m_handle(std::exchange(other.m_handle, nullptr)) {}

OdbcHandle& OdbcHandle::operator=(OdbcHandle&& other) noexcept {
  if (this != &other) {
    reset();
    m_type = other.m_type;
    m_handle = std::exchange(other.m_handle, nullptr);
  }
  return *this;
}

void OdbcHandle::reset() {
  if (m_handle != SQL_NULL_HANDLE) SQLFreeHandle(m_type, m_handle);
  m_handle = SQL_NULL_HANDLE;
}

}  // namespace dt::db
