#include "report/DailyReportFile.h"

#include "einvoice/ConfiguredVersion.h"
#include "logs/DocumentLog.h"
#include "report/ReportFileError.h"
#include "report/ReportFormats.h"
#include "state/AppState.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace dt::report {

namespace {

void writeWhole(const QString& path, const QByteArray& bytes) {
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
    throw ReportFileError(QStringLiteral("對帳報表目錄無法建立: ") +
                          QFileInfo(path).absolutePath());
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    throw ReportFileError(QStringLiteral("對帳報表無法寫入: ") + path);
  }
}

}  // namespace

QString dailyReportPath(const QString& eInvPath, QDate day) {
  return QDir(eInvPath).filePath(QStringLiteral("REPORT/") +
                                 day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".csv"));
}

QString findingsRemark(const DailyReport& report) {
  int differences = 0;
  int refused = 0;
  for (const TypeCounts& counts : report.types) {
    differences += counts.difference();
    refused += counts.refused;
  }
  int skipped = 0;
  for (const QStringList& numbers : report.gaps) skipped += static_cast<int>(numbers.size());
  return QStringLiteral("每日對帳異常: 未上傳 %1 筆 (被拒 %2 筆)，重複發票 %3 筆，跳號 %4 筆")
      .arg(differences)
      .arg(refused)
      .arg(report.duplicates.size())
      .arg(skipped);
}

bool writeDueDailyReport(state::AppState& app) {
  // Without the e-invoice folder the file would land in whatever folder the program runs in.
  if (!app.local.isOpen() || app.settings.eInvPath.trimmed().isEmpty()) return false;
  const QDate day = defaultReportDay(app.now());
  const QString path = dailyReportPath(app.settings.eInvPath, day);
  if (QFileInfo::exists(path)) return false;
  const DailyReport report =
      readDailyReport(app.local, einvoice::configuredVersion(app.settings), day);
  writeWhole(path, reportCsv(report).toUtf8());
  if (report.needsAttention()) {
    logs::writeDocumentLog(app, day.toString(QStringLiteral("yyyyMMdd")),
                           logs::DocumentEvent::UploadProblem, findingsRemark(report));
  }
  return true;
}

}  // namespace dt::report
