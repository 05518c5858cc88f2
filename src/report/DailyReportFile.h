#pragma once

#include "report/DailyReport.h"

#include <QString>

namespace dt::state {
class AppState;
}

namespace dt::report {

// Where the report of `day` is kept: <eInvPath>/REPORT/yyyymmdd.csv.
QString dailyReportPath(const QString& eInvPath, QDate day);

// The once-a-day report of the runner: when the local connection is open, eInvPath is set and
// yesterday's
// file (by the program's clock) is not there yet, reads yesterday's report, writes it as
// that file and, when it found a difference, a duplicate or a gap, adds a document-log row
// saying so. The file is written whole or not at all, so its presence means the day is done;
// a later tick of the same day, or a second process, leaves it alone. True when it wrote the
// file. Raises the database error and ReportFileError.
bool writeDueDailyReport(state::AppState& app);

// The document-log remark of a report with findings.
QString findingsRemark(const DailyReport& report);

}  // namespace dt::report
