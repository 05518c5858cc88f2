#pragma once

#include "db/Connection.h"
#include "state/AppState.h"

#include <QString>

namespace dt::logs {

// The document log s_dtlog3: one row per noteworthy event of a run. `dir` is the event
// code: "1" document sent, "7" invoice-log write failed, "8" FTP directory missing,
// "9" error. Both times come from the server's clock. Catches nothing: a refused insert
// (lost connection, a sheet over 20 or a remark over 60 characters) is raised.
void savesheetlog(db::Connection& local, const QString& stno, const QString& sheet,
                  const QString& dir, const QString& remark);

// The same on the program's local connection, under the running store number.
void savesheetlog(state::AppState& app, const QString& sheet, const QString& dir,
                  const QString& remark);

}  // namespace dt::logs
