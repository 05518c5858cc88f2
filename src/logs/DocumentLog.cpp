#include "logs/DocumentLog.h"

#include "db/SqlText.h"

namespace dt::logs {

void writeDocumentLog(db::Connection& local, const QString& stno, const QString& sheet,
                      DocumentEvent event, const QString& remark) {
  // Each value goes between apostrophes through the quoting helper, so a remark such as
  // "can't" stays data.
  const QString sql =
      QStringLiteral("insert into s_dtlog3 (stno,sheet,dir,trndt,remark,usrid,entdt) values ('") +
      db::sqlEscape(stno) + QStringLiteral("','") + db::sqlEscape(sheet) + QStringLiteral("','") +
      codeOf(event) + QStringLiteral("',getdate(),'") + db::sqlEscape(remark) +
      QStringLiteral("','app',getdate())");
  local.execute(sql);
}

void writeDocumentLog(state::AppState& app, const QString& sheet, DocumentEvent event,
                      const QString& remark) {
  writeDocumentLog(app.local, app.settings.stno, sheet, event, remark);
}

}  // namespace dt::logs
