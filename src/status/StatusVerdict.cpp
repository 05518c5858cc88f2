#include "status/StatusVerdict.h"

#include "status/StateCauses.h"

#include <algorithm>

namespace dt::status {

namespace {

StoreState stateOf(const StateCause& cause) {
  return cause.kind == StateCause::Kind::LateItem ? StoreState::Late : StoreState::Warning;
}

}  // namespace

QString stateWord(StoreState state) {
  switch (state) {
    case StoreState::Ok:
      return QStringLiteral("OK");
    case StoreState::Warning:
      return QStringLiteral("WARNING");
    case StoreState::Late:
      return QStringLiteral("LATE");
  }
  return {};
}

void judge(StoreStatus& status) {
  status.state = StoreState::Ok;
  status.reasons.clear();
  for (const StateCause& cause : stateCauses(status)) {
    status.state = std::max(status.state, stateOf(cause));
    status.reasons << causeReason(cause);
  }
}

}  // namespace dt::status
