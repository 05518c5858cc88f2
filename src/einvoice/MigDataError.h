#pragma once

#include <QString>
#include <stdexcept>

namespace dt::einvoice {

// A record whose values cannot make a valid message (a missing date, an amount that is
// not a number). The export treats it like any other error of its record steps.
class MigDataError : public std::runtime_error {
 public:
  explicit MigDataError(const QString& message);

  QString message() const { return m_message; }

 private:
  QString m_message;
};

}  // namespace dt::einvoice
