#include "einvoice/ExportRun.h"

#include "db/DbError.h"
#include "einvoice/InvoiceKey.h"
#include "einvoice/MigDataError.h"
#include "einvoice/MigFiles.h"
#include "einvoice/MigValues.h"
#include "logs/DocumentLog.h"
#include "logs/InvoiceLog.h"
#include "state/AppState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace dt::einvoice {

namespace {

// Queries made per operation carry the 600 s time-out of the program's query objects.
constexpr int kQueryTimeoutSeconds = 600;

const QString kErrorSheet = QStringLiteral("Error");

QString refusalRemark(const MigDataError& e) {
  return e.kind() == MigDataError::Kind::MissingDate ? QStringLiteral("日期空白")
                                                     : QStringLiteral("資料不合法");
}

}  // namespace

bool ensureTypeDirectory(state::AppState& app, const QString& typeDir) {
  if (app.settings.eInvPath.isEmpty() || !QFileInfo(app.settings.eInvPath).isDir()) {
    logs::writeDocumentLog(app, kErrorSheet, logs::DocumentEvent::Error,
                           QStringLiteral("找不到電子發票產檔目錄"));
    return false;
  }
  const QDir root(app.settings.eInvPath);
  if (QFileInfo(root.filePath(typeDir)).isDir()) return true;
  // Whether the creations succeed is not looked at: a missing SRC shows at the first file.
  root.mkdir(typeDir);
  const QDir type(root.filePath(typeDir));
  type.mkdir(QStringLiteral("SRC"));
  type.mkdir(QStringLiteral("BAK"));
  return true;
}

ExportRun::ExportRun(state::AppState& app, MessageType type)
    : m_app(app),
      m_version(parseMigVersion(app.settings.eMIG).value_or(MigVersion::V31)),
      m_type(einvoice::typeText(type, m_version)) {}

bool ExportRun::start() {
  m_app.status.activity(QLatin1Char(' ') +
                        m_app.now().toString(QStringLiteral("yyyy/MM/dd hh:mm")) +
                        QLatin1Char(' ') + m_type + QStringLiteral("產檔中.."));
  m_app.processPendingEvents();
  // Without the store's database nothing can be selected, marked or logged; the runner
  // keeps the code and tries again.
  if (!m_app.local.isOpen()) throw db::DbError(QStringLiteral("本機伺服器未連線 !"));
  if (!ensureTypeDirectory(m_app, m_type)) return false;
  m_srcDir = QDir(QDir(m_app.settings.eInvPath).filePath(m_type)).filePath(QStringLiteral("SRC"));
  return true;
}

void ExportRun::run(const QString& mainSelection, const RecordSteps& steps) {
  if (!start()) return;
  db::Rowset rows = select(mainSelection);
  try {
    walk(rows, steps);
  } catch (const std::exception&) {
    logRunError();
  }
}

void ExportRun::logRunError() {
  logs::writeDocumentLog(m_app, kErrorSheet, logs::DocumentEvent::Error,
                         m_type + QStringLiteral("產檔錯誤"));
}

void ExportRun::walk(db::Rowset& rows, const RecordSteps& steps) {
  const int count = rows.rowCount();
  for (int i = 0; i < count; ++i) {
    rows.moveTo(i);
    try {
      steps(*this, rows);
    } catch (const MigDataError& e) {
      // A value no message can carry (a missing date): this record waits, the others go.
      refuse(rows.text(QStringLiteral("invno")), refusalRemark(e));
    }
  }
}

db::Rowset ExportRun::select(const QString& sql) {
  db::Rowset rows = m_app.local.query(sql, {}, kQueryTimeoutSeconds);
  rows.first();
  return rows;
}

void ExportRun::refuse(const QString& invno, const QString& remark) {
  logs::addInvoiceLogRow(m_app, {.store = m_app.settings.stno,
                                 .saleNumber = QStringLiteral("Verify"),
                                 .invoiceNumber = trimValue(invno),
                                 .messageType = m_type,
                                 .status = logs::InvoiceLogStatus::Refused,
                                 .remark = remark});
}

bool ExportRun::keyPasses(const QString& ikey, const QString& keyText, const QString& invno) {
  if (!m_app.checkInvoiceKeys) return true;
  if (invoiceKeyMatches(trimValue(ikey), keyText,
                        InvoiceKeySettings{m_app.settings.eInvKey, m_app.settings.eInvIV})) {
    return true;
  }
  refuse(invno, QStringLiteral("驗證失敗"));
  return false;
}

void ExportRun::deliver(const ExportTarget& target, const std::function<QByteArray()>& build,
                        const QString& markSql) {
  // A name the upload could not take apart, or one that leaves SRC, is never written.
  if (!fileNameValueAllowed(target.seller) || !fileNameValueAllowed(target.invno)) {
    refuse(target.invno, QStringLiteral("檔名不合法"));
    return;
  }
  const QByteArray document = build();
  const QString fileName =
      writeNewMigFile(m_srcDir, target.seller, target.invno, m_app.now(), document);
  markAndLog(target, markSql, fileName, QDir(m_srcDir).filePath(fileName));
}

void ExportRun::markAndLog(const ExportTarget& target, const QString& markSql,
                           const QString& fileName, const QString& path) {
  const logs::InvoiceLogEntry written{.store = trimValue(target.stno),
                                      .saleNumber = trimValue(target.salno),
                                      .invoiceNumber = trimValue(target.invno),
                                      .messageType = m_type,
                                      .fileName = fileName,
                                      .status = logs::InvoiceLogStatus::Done,
                                      .remark = QStringLiteral("產檔成功")};
  bool logFailed = false;
  try {
    db::Transaction transaction(m_app.local);
    m_app.local.execute(markSql, {}, kQueryTimeoutSeconds);
    logFailed = true;
    logs::insertInvoiceLogRow(m_app, written);
    logFailed = false;
    transaction.commit();
  } catch (const db::DbError&) {
    // Rolled back: the record is still due, so its file must go too, or the next run would
    // leave a second file of it beside this one. The reports come after the rollback so
    // that they are kept.
    QFile::remove(path);
    if (logFailed) {
      logs::reportInvoiceLogFailure(m_app, written.invoiceNumber);
    } else {
      logRunError();
    }
  }
}

}  // namespace dt::einvoice
