#pragma once

#include "report/DailyReport.h"

#include <QString>

// The daily report written out: for a person, for a spreadsheet, for a program.
namespace dt::report {

// A table with English headers: the counts per type, then the duplicates and the gaps.
QString reportTable(const DailyReport& report);

// Comma-separated: a row per type under its header, then a section of the duplicates and one
// of the gaps (machine, number), each under its own header after an empty line.
QString reportCsv(const DailyReport& report);

// One line of JSON, members in this order:
// {"day": "yyyy-mm-dd", "types": {"C0401": {"pos": n, "written": n, "uploaded": n,
//  "refused": n, "waiting": n}, ...}, "duplicates": [...], "gaps": {"<macid>": [...]}}
QString reportJson(const DailyReport& report);

}  // namespace dt::report
