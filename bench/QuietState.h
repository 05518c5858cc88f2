#pragma once

#include "shell/OperatorChannel.h"
#include "shell/StatusOutput.h"

// Status texts and operator messages go nowhere while a benchmark measures.
class Quiet : public dt::shell::StatusOutput, public dt::shell::OperatorChannel {
 public:
  void activity(const QString&) override {}
  void connectionLabel(Label, const QString&, Colour) override {}
  void warning(const QString&) override {}
  void error(const QString&) override {}
  void information(const QString&) override {}
  bool confirm(const QString&) override { return false; }
};
