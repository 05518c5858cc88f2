#pragma once

#include <QString>
#include <stdexcept>

namespace dt::shell {

// A configuration file that cannot be written, or a value in it that cannot be turned into
// what the program needs (a whole number, a known version). The text is meant for the
// operator and is shown as it stands.
class ConfigError : public std::runtime_error {
 public:
  explicit ConfigError(const QString& message);

  QString message() const { return m_message; }

 private:
  QString m_message;
};

}  // namespace dt::shell
