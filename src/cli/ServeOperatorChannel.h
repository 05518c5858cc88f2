#pragma once

#include "state/OperatorChannel.h"

namespace dt::cli {

class ServeLog;

// The message boxes of the main window as lines of `dtctl serve`, marked by their kind.
// Nobody is there to answer a question, so every confirmation is answered No: the headless
// program never does what would need an operator's consent.
class ServeOperatorChannel : public state::OperatorChannel {
 public:
  explicit ServeOperatorChannel(ServeLog& log) : m_log(log) {}

  void warning(const QString& text) override;
  void error(const QString& text) override;
  void information(const QString& text) override;
  bool confirm(const QString& text) override;

 private:
  ServeLog& m_log;
};

}  // namespace dt::cli
