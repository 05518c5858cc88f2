#include "status/StoreStatusReader.h"

#include "db/SqlText.h"
#include "einvoice/ConfiguredVersion.h"
#include "logs/LogCodes.h"
#include "state/AppState.h"
#include "status/StatusVerdict.h"
#include "upload/MinutesBefore.h"

#include <QHash>

namespace dt::status {

namespace {

using db::sqlEscape;

constexpr int kWeekDays = 7;
const QString kUploadTask = QStringLiteral("INVUPLOAD");

// With milliseconds, so that a comparison with a stored time is exact.
QString sqlTime(const QDateTime& time) {
  return time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}

// Files sent per type since `from`, by the invoice log's upload rows.
QHash<QString, int> uploadedSince(db::Connection& local, const QString& stno,
                                  const QDateTime& from) {
  db::Rowset rows = local.query(
      QStringLiteral("select ssts, n=count(*) from s_invuplog where entdt>='%1' and stno='%2' "
                     "and salno='upload' and sts2='%3' group by ssts")
          .arg(sqlTime(from), sqlEscape(stno), logs::codeOf(logs::InvoiceLogStatus::Done)));
  QHash<QString, int> counts;
  for (rows.first(); !rows.eof(); rows.next()) {
    counts.insert(rows.value(0).toString().trimmed(), rows.value(1).toInt());
  }
  return counts;
}

// The document-log rows of an upload that did not reach the server or its folders.
QString ftpFailures(const QString& stno) {
  return QStringLiteral(
             " from s_dtlog3 where stno='%1' and ((dir='%2' and remark like 'FTP%') or "
             "(dir='%3' and sheet='FTP_ERR'))")
      .arg(sqlEscape(stno), logs::codeOf(logs::DocumentEvent::Error),
           logs::codeOf(logs::DocumentEvent::UploadProblem));
}

// The upload's status row, the last FTP error since its run began, and the failures in a
// row since it ended (all of them when the upload never finished a run).
void readLastUpload(db::Connection& local, const StatusSources& sources, StoreStatus& status) {
  db::Rowset row = local.query(
      QStringLiteral("select trndt, enddt, qty from s_dtlog where stno='%1' and item='%2'")
          .arg(sqlEscape(sources.stno), kUploadTask));
  QString since;
  if (!row.isEmpty()) {
    row.first();
    const QDateTime ended = row.value(QStringLiteral("enddt")).toDateTime();
    if (ended.isValid()) {
      const QDateTime began =
          upload::minutesBefore(row.value(QStringLiteral("trndt")).toDateTime(), -sources.prmin);
      status.lastUpload = LastUpload{ended, row.value(QStringLiteral("qty")).toInt(), {}};
      db::Rowset error =
          local.query(QStringLiteral("select top 1 remark") + ftpFailures(sources.stno) +
                      QStringLiteral(" and trndt>='%1' order by trndt desc").arg(sqlTime(began)));
      if (!error.isEmpty())
        status.lastUpload->error = (error.first(), error.value(0).toString().trimmed());
      since = QStringLiteral(" and trndt>'%1'").arg(sqlTime(ended));
    }
  }
  db::Rowset failed =
      local.query(QStringLiteral("select n=count(*)") + ftpFailures(sources.stno) + since);
  failed.first();
  status.failedUploadRuns = failed.isEmpty() ? 0 : failed.value(0).toInt();
}

}  // namespace

StoreStatus readStoreStatus(db::Connection& local, const StatusSources& sources,
                            const QDateTime& now) {
  StoreStatus status;
  status.now = now;
  status.mig = einvoice::versionText(sources.version);
  const QHash<QString, int> today =
      uploadedSince(local, sources.stno, QDateTime(now.date(), QTime(0, 0), now.timeSpec()));
  const QHash<QString, int> week = uploadedSince(local, sources.stno, now.addDays(-kWeekDays));
  for (einvoice::MessageType type : einvoice::kAllMessageTypes) {
    TypeStatus t = readTypeStatus(local, sources, type, now);
    t.uploadedToday = today.value(t.type);
    t.uploaded7Days = week.value(t.type);
    status.types.push_back(t);
  }
  readLastUpload(local, sources, status);
  judge(status);
  return status;
}

StoreStatus readStoreStatus(state::AppState& app) {
  const StatusSources sources{app.settings.stno, app.settings.eInvPath,
                              einvoice::configuredVersion(app.settings), app.settings.prmin};
  return readStoreStatus(app.local, sources, app.now());
}

}  // namespace dt::status
