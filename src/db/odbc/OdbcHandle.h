#pragma once

#include "db/odbc/OdbcApi.h"

namespace dt::db {

// An owned ODBC handle (environment, connection or statement), freed on destruction.
class OdbcHandle {
 public:
  OdbcHandle() = default;
  // Allocates a handle of `type` under `parent`; throws DbError when the driver refuses.
  OdbcHandle(SQLSMALLINT type, SQLHANDLE parent);
  ~OdbcHandle();
  OdbcHandle(OdbcHandle&& other) noexcept;
  OdbcHandle& operator=(OdbcHandle&& other) noexcept;
  OdbcHandle(const OdbcHandle&) = delete;
  OdbcHandle& operator=(const OdbcHandle&) = delete;

  SQLHANDLE get() const { return m_handle; }
  explicit operator bool() const { return m_handle != SQL_NULL_HANDLE; }
  void reset();

 private:
  SQLSMALLINT m_type = 0;
  SQLHANDLE m_handle = SQL_NULL_HANDLE;
};

}  // namespace dt::db
