#pragma once

#include "state/OperatorChannel.h"
#include "state/StatusOutput.h"

// Status texts and operator messages go nowhere while a benchmark measures.
class Quiet : public dt::state::StatusOutput, public dt::state::OperatorChannel {
 public:
  void activity(const QString&) override {}
  void connectionLabel(Label, const QString&, Colour) override {}
  void warning(const QString&) override {}
  void error(const QString&) override {}
  void information(const QString&) override {}
  bool confirm(const QString&) override { return false; }
};
