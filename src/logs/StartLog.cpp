#include "logs/StartLog.h"

#include "config/ConfigPath.h"
#include "db/DbError.h"
#include "platform/LocalAddresses.h"

namespace dt::logs {

StartLogPlatform StartLogPlatform::standard() {
  StartLogPlatform p;
  p.localAddresses = platform::localIPv4Addresses;
  return p;
}

namespace {

void writeStartRow(state::AppState& app, const QString& remark, const QStringList& addresses,
                   const QDateTime& serverTime) {
  db::Dataset row = app.local.openDataset(QStringLiteral("s_dtStart"),
                                          QStringLiteral("select * from s_dtStart where 1=0 "));
  if (addresses.isEmpty()) {
    throw db::DbError(QStringLiteral("No local address to record in the start log"));
  }
  row.append();
  row.setValue(QStringLiteral("stno"), app.settings.stno);
  row.setValue(QStringLiteral("macid"), app.settings.macid);
  row.setValue(QStringLiteral("ip"), addresses.first());
  row.setValue(QStringLiteral("remark"),
               QStringLiteral("DT-") + app.versionStamp + QLatin1Char(' ') + remark);
  row.setValue(QStringLiteral("entdt"), serverTime);
  row.post();
}

}  // namespace

void writeStartLog(state::AppState& app, const QString& remark, const StartLogPlatform& platform) {
  if (app.configPath.isEmpty() || !config::configFileExists(app.configPath)) return;
  if (!app.local.isOpen()) return;
  // The start log must never stop a start: whatever fails here is dropped silently.
  try {
    const QStringList addresses =
        platform.localAddresses ? platform.localAddresses() : QStringList();
    db::Rowset now = app.local.query(QStringLiteral("select getdate() as systime "));
    now.first();
    const QDateTime serverTime = now.value(QStringLiteral("systime")).toDateTime();
    if (app.settings.setClock && platform.setComputerClock) platform.setComputerClock(serverTime);
    app.serverStartTime = serverTime;
    writeStartRow(app, remark, addresses, serverTime);
  } catch (...) {
    // Deliberately silent: no message, no log row.
  }
}

}  // namespace dt::logs
