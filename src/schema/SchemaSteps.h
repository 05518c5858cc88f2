#pragma once

#include <QString>

namespace dt::schema {

// One check of the schema bootstrap: a probe whose result has a row means "already there";
// otherwise the statement runs. The texts go to the server byte for byte as older versions
// of this program sent them, so that both sides of a mixed installation agree on what
// exists.
struct SchemaStep {
  const char* probe;
  const char* statement;
};

// Every check in the order a run takes them; which of them run at all depends on what the
// earlier ones found (see createOrUpgradeTables). The names are those of the tables and
// columns each one is about.
enum class Step {
  DtLog,
  DtLogEnddt,
  DtLog2,
  DtLog3,
  DtLive,
  DtLivePrgnm,
  SysAuto,
  SysAutoIdxTp,
  SysAutoIdxDa,
  Login,
  DtStart,
  InvUpLog,
  InvUpLogFilnm,
  InvUpLogRemak,
  InvUpLogSts2,
  SysAuto2,
  MacidWidth,
  InvUpLogIndex,
  DtLease,
};
inline constexpr int kStepCount = static_cast<int>(Step::DtLease) + 1;

const SchemaStep& schemaStep(Step step);
QString probeOf(Step step);
QString statementOf(Step step);

}  // namespace dt::schema
