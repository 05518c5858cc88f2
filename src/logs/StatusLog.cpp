#include "logs/StatusLog.h"

#include "db/Connection.h"
#include "db/SqlText.h"
#include "state/AppState.h"

namespace dt::logs {

namespace {

const QString kStatusTable = QStringLiteral("s_dtlog");

db::Dataset openRow(state::AppState& app, const QString& item, const QString& description) {
  const QString sql = QStringLiteral("select * from s_dtlog where stno='") +
                      db::sqlEscape(app.settings.stno) + QStringLiteral("'") +
                      QStringLiteral(" and item=") + QStringLiteral("'") + db::sqlEscape(item) +
                      QStringLiteral("'");
  db::Dataset row = app.local.openDataset(kStatusTable, sql);
  if (row.rowCount() > 0) return row;
  row.append();
  row.setValue(QStringLiteral("stno"), app.settings.stno);
  row.setValue(QStringLiteral("item"), item);
  row.setValue(QStringLiteral("itmdsc"), description);
  row.setValue(QStringLiteral("trndt"), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
  row.setValue(QStringLiteral("usrid"), QStringLiteral("app"));
  row.setValue(QStringLiteral("entdt"), app.now());
  row.post();
  return app.local.openDataset(kStatusTable, sql);
}

}  // namespace

TaskStatusRow::TaskStatusRow(state::AppState& app, const QString& item, const QString& description)
    : m_row(openRow(app, item, description)) {}

void TaskStatusRow::finish(int count, const QDateTime& runTime, const QDateTime& endTime) {
  m_row.first();
  m_row.edit();
  m_row.setValue(QStringLiteral("qty"), count);
  m_row.setValue(QStringLiteral("trndt"), runTime);
  m_row.setValue(QStringLiteral("enddt"), endTime);
  m_row.post();
}

}  // namespace dt::logs
