#include "transfer/TransferRequest.h"

#include "common/TextRules.h"
#include "db/SqlText.h"
#include "state/AppState.h"

namespace dt::transfer {

namespace {

const QString kItem = QStringLiteral("R01");

QString requestSelection(const state::AppState& app) {
  return QStringLiteral("select * from s_dtlog where stno='%1' and item='R01'")
      .arg(db::sqlEscape(app.settings.stno));
}

}  // namespace

QString requestedSlip(state::AppState& app) {
  db::Rowset request = app.local.query(requestSelection(app));
  if (request.isEmpty()) return QString();
  request.first();
  return request.text(QStringLiteral("itmdsc"));
}

void deleteRequests(state::AppState& app) {
  app.local.execute(QStringLiteral("delete s_dtlog where stno='%1' and item='R01'")
                        .arg(db::sqlEscape(app.settings.stno)));
}

bool confirmedSlipExists(state::AppState& app, const QString& salno) {
  const QString sql =
      QStringLiteral("select * from p_salsth where stno='%1' and salno='%2' and confm2=1")
          .arg(db::sqlEscape(app.settings.stno), db::sqlEscape(salno));
  return !app.local.query(sql).isEmpty();
}

void fileRequest(state::AppState& app, const QString& salno) {
  db::Dataset request = app.local.openDataset(QStringLiteral("s_dtlog"), requestSelection(app));
  if (request.isEmpty()) {
    request.append();
    request.setValue(QStringLiteral("stno"), app.settings.stno);
    request.setValue(QStringLiteral("item"), kItem);
  } else {
    request.first();
    request.edit();
  }
  const QDateTime now = app.now();
  QDateTime toTheSecond = now;
  toTheSecond.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
  request.setValue(QStringLiteral("itmdsc"), common::trim32(salno));
  request.setValue(QStringLiteral("trndt"), toTheSecond);
  request.setValue(QStringLiteral("usrid"), QStringLiteral("app"));
  request.setValue(QStringLiteral("entdt"), now);
  request.post();
}

}  // namespace dt::transfer
