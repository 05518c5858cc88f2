#include "einvoice/ExportRun.h"

#include "db/DbError.h"
#include "einvoice/ConfiguredVersion.h"
#include "einvoice/ExportFileError.h"
#include "einvoice/ExportObserver.h"
#include "einvoice/InvoiceKey.h"
#include "einvoice/LeftoverFiles.h"
#include "einvoice/MigDataError.h"
#include "einvoice/MigFiles.h"
#include "einvoice/MigValues.h"
#include "logs/DocumentLog.h"
#include "logs/InvoiceLog.h"
#include "state/AppState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace dt::einvoice {

namespace {

// Queries made per operation carry the 600 s time-out of the program's query objects.
constexpr int kQueryTimeoutSeconds = 600;

QString refusalRemark(const MigDataError& e) {
  return e.kind() == MigDataError::Kind::MissingDate ? QStringLiteral("日期空白")
                                                     : QStringLiteral("資料不合法");
}

}  // namespace

bool ensureTypeDirectory(state::AppState& app, const QString& typeDir) {
  if (app.settings.eInvPath.isEmpty() || !QFileInfo(app.settings.eInvPath).isDir()) {
    logs::writeDocumentLog(app, logs::kErrorSheet, logs::DocumentEvent::Error,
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

ExportRun::ExportRun(state::AppState& app, MessageType type, ExportObserver* observer)
    : m_app(app),
      m_messageType(type),
      m_version(configuredVersion(app.settings)),
      m_type(einvoice::typeText(type, m_version)),
      m_observer(observer) {}

ExportRun::~ExportRun() = default;

bool ExportRun::start() {
  m_app.status.activity(QLatin1Char(' ') +
                        m_app.now().toString(QStringLiteral("yyyy/MM/dd hh:mm")) +
                        QLatin1Char(' ') + m_type + QStringLiteral("產檔中.."));
  m_app.processPendingEvents();
  // Without the store's database nothing can be selected, marked or logged; the runner
  // keeps the code and tries again.
  if (!m_app.local.isOpen()) throw db::DbError(QStringLiteral("本機伺服器未連線 !"));
  if (!loadCheck()) return false;
  // A check run neither makes directories nor writes into them.
  if (m_observer) return true;
  if (!ensureTypeDirectory(m_app, m_type)) return false;
  m_srcDir = QDir(QDir(m_app.settings.eInvPath).filePath(m_type)).filePath(QStringLiteral("SRC"));
  return true;
}

void ExportRun::run(const QString& mainSelection, const RecordSteps& steps) {
  if (!start()) return;
  const DueKeys due = readDueKeys(mainSelection);
  try {
    if (m_observer) {
      m_observer->due(m_type, due.count());
    } else {
      removeLeftoverFiles(m_app, m_type, m_srcDir, dueInvoicesWithFiles(due));
    }
    walk(mainSelection, due, steps);
  } catch (const std::exception&) {
    logRunError();
  }
}

DueKeys ExportRun::readDueKeys(const QString& mainSelection) {
  const QStringList columns = dueReadColumns(m_messageType);
  DueKeys due(static_cast<int>(columns.size()));
  // Row by row: a store cut off for weeks may have a hundred thousand due records.
  m_app.local.queryEachRow(
      dueKeysSelection(mainSelection, columns), {},
      [&due](const QVariantList& row) { due.append(row); }, kQueryTimeoutSeconds);
  return due;
}

void ExportRun::logRunError() {
  if (m_observer) {
    m_observer->runFailed(m_type, m_type + QStringLiteral("產檔錯誤"));
    return;
  }
  logs::writeDocumentLog(m_app, logs::kErrorSheet, logs::DocumentEvent::Error,
                         m_type + QStringLiteral("產檔錯誤"));
}

QSet<QString> ExportRun::dueInvoicesWithFiles(const DueKeys& due) const {
  const QSet<QString> withFiles = invoicesWithMessageFiles(m_srcDir);
  QSet<QString> found;
  if (withFiles.isEmpty()) return found;
  const qsizetype invno = dueReadColumns(m_messageType).indexOf(QStringLiteral("invno"));
  for (int i = 0; i < due.count(); ++i) {
    const QString number = trimValue(due.values(i).at(invno).toString());
    if (withFiles.contains(number)) found.insert(number);
  }
  return found;
}

void ExportRun::walk(const QString& mainSelection, const DueKeys& due, const RecordSteps& steps) {
  const QStringList keys = dueKeyColumns(m_messageType);
  const qsizetype invnoColumn = dueReadColumns(m_messageType).indexOf(QStringLiteral("invno"));
  for (int i = 0; i < due.count(); ++i) {
    const QVariantList values = due.values(i);
    const QString invno = values.at(invnoColumn).toString();
    try {
      const db::Rowset record = select(dueRecordSelection(mainSelection, keys, values));
      if (record.isEmpty()) continue;
      steps(*this, record);
    } catch (const MigDataError& e) {
      // A value no message can carry (a missing date): this record waits, the others go.
      refuse(invno, refusalRemark(e));
    } catch (const ExportFileError&) {
      // Without SRC no file can be written at all: that ends the run.
      if (!QFileInfo(m_srcDir).isDir()) throw;
      refuse(invno, QStringLiteral("檔案寫入失敗"));
    } catch (const db::DbError&) {
      // A database that no longer answers ends the run; otherwise only this record failed.
      if (!databaseAnswers()) throw;
      refuse(invno, QStringLiteral("產檔失敗"));
    } catch (const std::exception&) {
      refuse(invno, QStringLiteral("產檔失敗"));
    }
  }
}

bool ExportRun::databaseAnswers() {
  if (!m_app.local.isOpen()) return false;
  try {
    m_app.local.query(QStringLiteral("select alive=1"), {}, kQueryTimeoutSeconds);
    return true;
  } catch (const db::DbError&) {
    return false;
  }
}

db::Rowset ExportRun::select(const QString& sql) {
  db::Rowset rows = m_app.local.query(sql, {}, kQueryTimeoutSeconds);
  rows.first();
  return rows;
}

void ExportRun::refuse(const QString& invno, const QString& remark) {
  if (m_observer) {
    m_observer->refused(m_type, trimValue(invno), remark);
    return;
  }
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
  // Without its number the file could never be uploaded (its name would be seller__time).
  if (trimValue(target.invno).isEmpty()) {
    refuse(target.invno, QStringLiteral("發票號碼空白"));
    return;
  }
  // A name the upload could not take apart, or one that leaves SRC, is never written.
  if (!fileNameValueAllowed(target.seller) || !fileNameValueAllowed(target.invno)) {
    refuse(target.invno, QStringLiteral("檔名不合法"));
    return;
  }
  const QByteArray document = build();
  if (!passesChecks(target.invno, document) || m_observer) return;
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
  const MarkOutcome outcome = commitMark(markSql, written);
  if (outcome == MarkOutcome::Committed) return;
  // Rolled back: the record is still due (or another exporter has it), so its file must go
  // too, or the next run would leave a second file of it beside this one. The reports come
  // after the rollback so that they are kept.
  QFile::remove(path);
  switch (outcome) {
    case MarkOutcome::NotOneRecord:
      logs::writeDocumentLog(m_app, written.invoiceNumber, logs::DocumentEvent::Error,
                             firstChars(m_type + QLatin1Char(' ') + written.invoiceNumber +
                                            QStringLiteral(" 標記失敗，已刪除檔案"),
                                        logs::kDocumentRemarkLength));
      break;
    case MarkOutcome::LogFailed:
      logs::reportInvoiceLogFailure(m_app, written.invoiceNumber);
      break;
    default:
      logRunError();
      break;
  }
}

ExportRun::MarkOutcome ExportRun::commitMark(const QString& markSql,
                                             const logs::InvoiceLogEntry& written) {
  bool logFailed = false;
  try {
    db::Transaction transaction(m_app.local);
    // Exactly this record: none means another exporter marked it meanwhile.
    if (m_app.local.execute(markSql, {}, kQueryTimeoutSeconds) != 1) {
      return MarkOutcome::NotOneRecord;
    }
    logFailed = true;
    logs::insertInvoiceLogRow(m_app, written);
    logFailed = false;
    transaction.commit();
  } catch (const db::DbError&) {
    return logFailed ? MarkOutcome::LogFailed : MarkOutcome::Failed;
  }
  return MarkOutcome::Committed;
}

}  // namespace dt::einvoice
