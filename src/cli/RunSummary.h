#pragma once

#include "logs/TaskFailures.h"

#include <QStringList>

namespace dt::state {
class AppState;
}

namespace dt::cli {

// The summary `dtctl run` prints after a task: one line per message type the run wrote or
// sent ("C0401: 299 written, 1 refused"); after the upload, the files each type left waiting
// and a total ("INVUPLOAD: 319 sent, 0 left"). Raises the database error.
QStringList runSummary(state::AppState& state, const QString& taskCode, const logs::LogMark& mark);

}  // namespace dt::cli
