#pragma once

#include <QString>
#include <stdexcept>

namespace dt::common {

// An error whose text is meant for a person (the operator, support staff) and is shown as
// it stands. The kinds of error derive from it so that each can still be caught on its own.
class TextError : public std::runtime_error {
 public:
  explicit TextError(const QString& message);

  QString message() const { return m_message; }

 private:
  QString m_message;
};

}  // namespace dt::common
