#pragma once

#include <QString>
#include <stdexcept>

namespace dt::scheduler {

// A schedule value that cannot be turned into what the rule needs: a window time that is
// no HHMM time, a period or repetition that is no whole number or is zero. It ends the
// schedule tick and reaches the general error box.
class ScheduleError : public std::runtime_error {
 public:
  explicit ScheduleError(const QString& message);

  QString message() const { return m_message; }

 private:
  QString m_message;
};

}  // namespace dt::scheduler
