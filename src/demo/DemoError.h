#pragma once

#include <QString>
#include <stdexcept>

namespace dt::demo {

// Why a demo store could not be made (the folder already holds one, a file cannot be
// written). The text is shown to the person who asked for the demo as it stands.
class DemoError : public std::runtime_error {
 public:
  explicit DemoError(const QString& message);

  QString message() const { return m_message; }

 private:
  QString m_message;
};

}  // namespace dt::demo
