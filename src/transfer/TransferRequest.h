#pragma once

#include <QString>

namespace dt::state {
class AppState;
}

namespace dt::transfer {

// A transfer request is this store's row of s_dtlog with item "R01"; its itmdsc names the
// sales slip that the next run-now copies to the head office. The re-send dialog files it,
// the transfer reads and deletes it. All on the local connection; errors pass to the caller.

// The requested slip number as stored (the first request's), empty when there is none.
QString requestedSlip(state::AppState& app);

// Deletes this store's requests.
void deleteRequests(state::AppState& app);

// True when this store has a confirmed slip (confm2 = 1) numbered `salno`, compared as the
// database compares text (trailing blanks do not count).
bool confirmedSlipExists(state::AppState& app, const QString& salno);

// Files a request for `salno`, trimmed: overwrites this store's request, or adds one. The
// request time is the computer's clock to the second, the entry time the clock as it is.
void fileRequest(state::AppState& app, const QString& salno);

}  // namespace dt::transfer
