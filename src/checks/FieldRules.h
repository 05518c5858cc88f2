#pragma once

#include "checks/Finding.h"
#include "checks/MessageFields.h"

#include <QString>
#include <optional>
#include <vector>

namespace dt::checks {

// Where a rule found its value and what that value is.
struct Violation {
  QString element;
  QString value;
};

// One field rule of the e-invoice platform, the same under both message versions: its short
// name (shown to people and in `dtctl check`), how sure it is, what it says when broken, and
// its check (nullopt when the message keeps the rule or the rule does not concern it).
struct FieldRule {
  const char* name;
  Certainty certainty;
  const char* message;
  std::optional<Violation> (*check)(const MessageFields& fields);
};

// Every rule, in the order they are checked.
const std::vector<FieldRule>& fieldRules();

// The rules `fields` breaks, each once, in the table's order.
std::vector<Finding> checkFieldRules(const MessageFields& fields);

// A tax identifier: 8 digits whose weighted digit sum (weights 1,2,1,2,1,2,4,1, the digits
// of each product added) is divisible by 5, or, when the seventh digit is 7, whose sum + 1
// is.
bool taxIdValid(const QString& id);

}  // namespace dt::checks
