#pragma once

#include <QString>
#include <stdexcept>

namespace dt::db {

// An error reported by a database or by the data-access layer itself. It carries the
// server's message and its native error code (0 when the layer raised it).
class DbError : public std::runtime_error {
 public:
  explicit DbError(const QString& message, int nativeCode = 0, const QString& sqlState = {});

  QString message() const { return m_message; }
  int nativeCode() const { return m_nativeCode; }
  QString sqlState() const { return m_sqlState; }

 private:
  QString m_message;
  int m_nativeCode;
  QString m_sqlState;
};

}  // namespace dt::db
