#pragma once

#include "db/Connection.h"
#include "logs/LogCodes.h"
#include "state/AppState.h"

#include <QString>

namespace dt::logs {

// The widths of s_dtlog3's sheet and remark columns; a caller cuts longer texts to them.
constexpr int kDocumentSheetLength = 20;
constexpr int kDocumentRemarkLength = 60;

// The sheet of the rows that report a run's errors.
inline const QString kErrorSheet = QStringLiteral("Error");

// The document log s_dtlog3: one row per noteworthy event of a run, its code in dir. Both
// times come from the server's clock. Catches nothing: a refused insert (lost connection,
// a sheet over 20 or a remark over 60 characters) is raised.
void writeDocumentLog(db::Connection& local, const QString& stno, const QString& sheet,
                      DocumentEvent event, const QString& remark);

// The same on the program's local connection, under the running store number.
void writeDocumentLog(state::AppState& app, const QString& sheet, DocumentEvent event,
                      const QString& remark);

}  // namespace dt::logs
