#pragma once

namespace dt::clock {
class SystemClockSetter;
}
namespace dt::state {
class AppState;
}

namespace dt::transfer {

// The sales slip transfer that run-now starts after its task, on open local and remote
// connections. Without a pending request (or with a blank one) it does nothing at all.
// Otherwise it shows " 資料傳送中....", sets the computer's clock to the head office's time
// through `clock` while the SetClock setting is on (a null `clock` never sets it), copies
// the slip's header, lines, second-table lines (when the local database has that table),
// invoice rows and payment rows to the head office, each row overwriting its remote
// namesake or appended, logs each header in the document log, deletes the request and
// shows "銷貨單　<slip> 資料傳送完成.... ". There is no transaction: an error ends the
// transfer where it happens, leaves the request pending for the next run-now and passes to
// the caller.
void transferRequestedSlip(state::AppState& app, clock::SystemClockSetter* clock);

}  // namespace dt::transfer
