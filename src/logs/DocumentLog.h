#pragma once

#include "db/Connection.h"
#include "logs/LogCodes.h"
#include "state/AppState.h"

#include <QString>

namespace dt::logs {

// The document log s_dtlog3: one row per noteworthy event of a run, its code in dir. Both
// times come from the server's clock. Catches nothing: a refused insert (lost connection,
// a sheet over 20 or a remark over 60 characters) is raised.
void writeDocumentLog(db::Connection& local, const QString& stno, const QString& sheet,
                      DocumentEvent event, const QString& remark);

// The same on the program's local connection, under the running store number.
void writeDocumentLog(state::AppState& app, const QString& sheet, DocumentEvent event,
                      const QString& remark);

}  // namespace dt::logs
