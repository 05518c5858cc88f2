#pragma once

#include <QString>

namespace dt::state {

// How the core speaks to the operator: message boxes in the windowed program, stderr in
// dtctl, a recorder in tests. Texts are shown exactly as given.
class OperatorChannel {
 public:
  virtual ~OperatorChannel() = default;
  virtual void warning(const QString& text) = 0;
  virtual void error(const QString& text) = 0;
  virtual void information(const QString& text) = 0;
  // A question with Yes and No; true for Yes.
  virtual bool confirm(const QString& text) = 0;
};

}  // namespace dt::state
