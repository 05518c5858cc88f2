#pragma once

#include <QString>
#include <stdexcept>

namespace dt::einvoice {

// A record whose values cannot make a valid message (a missing date, an amount that is
// not a number). The export treats it like any other error of its record steps.
class MigDataError : public std::runtime_error {
 public:
  // What was wrong, so that the export can say it in a few words in the invoice log.
  enum class Kind { MissingDate, BadValue };

  explicit MigDataError(const QString& message, Kind kind = Kind::BadValue);

  QString message() const { return m_message; }
  Kind kind() const { return m_kind; }

 private:
  QString m_message;
  Kind m_kind;
};

}  // namespace dt::einvoice
