#include "transfer/TransferSlip.h"

#include "clock/ServerClock.h"
#include "common/TextRules.h"
#include "logs/DocumentLog.h"
#include "state/AppState.h"
#include "transfer/SlipCopies.h"
#include "transfer/TransferRequest.h"

namespace dt::transfer {

namespace {

// The head office's clock is the one the stores keep time by.
void setClockFromHeadOffice(state::AppState& app, clock::SystemClockSetter* clock) {
  const QDateTime time = clock::serverDateTime(
      app.remote.query(QStringLiteral("select getdate() as systime ")), QStringLiteral("systime"));
  if (clock) clock::setComputerClock(time, *clock, app.settings.setClock);
}

bool hasSecondLineTable(state::AppState& app) {
  return !app.local
              .query(QStringLiteral(" select   id  from   sysobjects   where   id   =   "
                                    "object_id('p_salstd2')"))
              .isEmpty();
}

// Copies every source row of `copy` in the order the local database returns them.
void run(state::AppState& app, const SlipCopy& copy) {
  db::Rowset rows = app.local.query(copy.source);
  const int count = rows.rowCount();
  for (int i = 0; i < count; ++i) {
    rows.moveTo(i);
    db::Dataset target =
        app.remote.openDataset(copy.table, targetSelection(copy.table, copy.keys, rows));
    copyRow(rows, target, copy.missing);
    if (copy.logsSheet) {
      logs::writeDocumentLog(app, rows.text(QStringLiteral("salno")),
                             logs::DocumentEvent::DocumentSent, QString());
    }
    app.processPendingEvents();
  }
}

}  // namespace

void transferRequestedSlip(state::AppState& app, clock::SystemClockSetter* clock) {
  const QString salno = requestedSlip(app);
  if (common::trim32(salno).isEmpty()) return;
  app.status.activity(QStringLiteral(" 資料傳送中...."));
  setClockFromHeadOffice(app, clock);
  const bool withSalstd2 = hasSecondLineTable(app);
  for (const SlipCopy& copy : slipCopies(app.settings.stno, salno, withSalstd2)) run(app, copy);
  deleteRequests(app);
  app.status.activity(QStringLiteral("銷貨單　") + salno + QStringLiteral(" 資料傳送完成.... "));
}

}  // namespace dt::transfer
