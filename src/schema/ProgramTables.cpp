#include "schema/ProgramTables.h"

#include "schema/SchemaSteps.h"

namespace dt::schema {

namespace {

bool exists(db::Connection& local, Step step) { return !local.query(probeOf(step)).isEmpty(); }

void ensure(db::Connection& local, Step step) {
  if (!exists(local, step)) local.execute(statementOf(step));
}

// The tables and columns checked first, from s_dtlog to s_dtStart.
void ensureLeadTables(db::Connection& local) {
  for (int i = static_cast<int>(Step::DtLog); i <= static_cast<int>(Step::DtStart); ++i) {
    ensure(local, static_cast<Step>(i));
  }
}

// A freshly created invoice log already has every column, so its column checks only run
// on a table that an older version created.
void ensureInvUpLog(db::Connection& local) {
  if (!exists(local, Step::InvUpLog)) {
    local.execute(statementOf(Step::InvUpLog));
    return;
  }
  for (Step step : {Step::InvUpLogFilnm, Step::InvUpLogRemak, Step::InvUpLogSts2}) {
    ensure(local, step);
  }
}

// Older schedules kept the machine number in four places. Widen only on a clear answer:
// exactly one macid column, narrower than six.
void widenMacid(db::Connection& local) {
  db::Rowset rows = local.query(probeOf(Step::MacidWidth));
  if (rows.rowCount() != 1) return;
  rows.first();
  if (rows.value(QStringLiteral("prec")).toInt() < 6) {
    local.execute(statementOf(Step::MacidWidth));
  }
}

}  // namespace

void createOrUpgradeTables(db::Connection& local) {
  if (!local.isOpen()) return;
  ensureLeadTables(local);
  ensureInvUpLog(local);
  ensure(local, Step::SysAuto2);
  widenMacid(local);
  ensure(local, Step::InvUpLogIndex);
  ensure(local, Step::DtLease);
}

}  // namespace dt::schema
