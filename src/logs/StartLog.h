#pragma once

#include "state/AppState.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace dt::logs {

// What the start log needs of the platform; tests and the headless tools replace it.
struct StartLogPlatform {
  // This computer's local addresses; the first is stored.
  std::function<QStringList()> localAddresses;
  // Sets the computer's clock to a server time. Called only while the clock switch
  // (AppState::settings.setClock) is on; left empty, the clock is never touched.
  std::function<void(const QDateTime&)> setComputerClock;

  // The network stack's IPv4 list and no clock setting.
  static StartLogPlatform standard();
};

// The start log s_dtStart: one row per program start (remark empty) or first-time
// parameter save (remark "首次設參數"). Also sets the clock from the local server and keeps the
// server's time as AppState::serverStartTime. Does nothing without a configuration file or with the
// local connection closed. Reports nothing: any error ends it where it happened, and what
// was done before stays done (the clock may be set without a start row).
void writeStartLog(state::AppState& app, const QString& remark,
                   const StartLogPlatform& platform = StartLogPlatform::standard());

}  // namespace dt::logs
