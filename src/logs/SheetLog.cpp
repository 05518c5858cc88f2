#include "logs/SheetLog.h"

#include "db/SqlText.h"

namespace dt::logs {

void savesheetlog(db::Connection& local, const QString& stno, const QString& sheet,
                  const QString& dir, const QString& remark) {
  // Each value goes between apostrophes through the quoting helper, so a remark such as
  // "can't" stays data.
  const QString sql =
      QStringLiteral("insert into s_dtlog3 (stno,sheet,dir,trndt,remark,usrid,entdt) values ('") +
      db::sqlEscape(stno) + QStringLiteral("','") + db::sqlEscape(sheet) + QStringLiteral("','") +
      db::sqlEscape(dir) + QStringLiteral("',getdate(),'") + db::sqlEscape(remark) +
      QStringLiteral("','app',getdate())");
  local.execute(sql);
}

void savesheetlog(state::AppState& app, const QString& sheet, const QString& dir,
                  const QString& remark) {
  savesheetlog(app.local, app.settings.stno, sheet, dir, remark);
}

}  // namespace dt::logs
