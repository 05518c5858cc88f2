#include "upload/UploadRun.h"

#include "db/DeferredCommitSync.h"
#include "einvoice/ConfiguredVersion.h"
#include "logs/DocumentLog.h"
#include "logs/InvoiceLog.h"
#include "state/AppState.h"
#include "upload/FtpClient.h"
#include "upload/MinutesBefore.h"
#include "upload/UploadArchive.h"

#include <QFileInfo>
#include <utility>

namespace dt::upload {

namespace {

QString logName(const QString& name) { return name.left(logs::kInvoiceLogFileNameLength); }

// The invoice number inside a message file's name (seller_invoice_time.xml), cut to ten
// characters; empty for a name without a second part.
QString invoiceNumberOf(const QString& name) {
  const QStringList parts = name.split(QLatin1Char('_'));
  return parts.size() < 2 ? QString() : parts.at(1).left(10);
}

}  // namespace

UploadRun::UploadRun(state::AppState& app, FtpClient& client, const QString& taskCode)
    : m_app(app),
      m_client(client),
      m_taskCode(taskCode),
      m_version(einvoice::configuredVersion(app.settings)) {}

bool UploadRun::run() {
  m_start = m_app.now();
  m_sent = 0;
  // A file's log entry is committed without waiting for the disk: a killed run keeps it all
  // the same, and a power cut can at worst make the next run send this run's files again.
  // Waiting for the disk once, at the end, makes all of them safe from that too; the run's
  // end is reached however it stops.
  db::DeferredCommitSync deferred(m_app.local);
  openStatusRow();
  if (!enterBase()) return false;
  for (einvoice::MessageType type : einvoice::kAllMessageTypes) uploadType(type);
  deferred.finish();
  updateStatusRow();
  return true;
}

void UploadRun::openStatusRow() {
  m_status.emplace(m_app, m_taskCode, QStringLiteral("電子發票上傳"));
}

void UploadRun::updateStatusRow() {
  m_status->finish(m_sent, minutesBefore(m_start, m_app.settings.prmin), m_app.now());
}

void UploadRun::missingDir(const QString& dir) {
  logs::writeDocumentLog(
      m_app, QStringLiteral("FTP_ERR"), logs::DocumentEvent::UploadProblem,
      (QStringLiteral("FTP查無") + dir + QStringLiteral("目錄")).left(logs::kDocumentRemarkLength));
}

bool UploadRun::enterBase() {
  // Empty parts (doubled, leading or trailing backslashes) and parts of blanks only name no
  // directory and are passed over.
  for (const QString& part : m_app.settings.eFTPPath.trimmed().split(QLatin1Char('\\'))) {
    const QString dir = part.trimmed();
    if (dir.isEmpty()) continue;
    if (!m_client.changeDir(dir)) {
      missingDir(dir);
      return false;
    }
  }
  return true;
}

bool UploadRun::enterTypeDirs(const QString& type) {
  if (!m_client.changeDir(type)) {
    missingDir(type);
    return false;
  }
  if (!m_client.changeDir(QStringLiteral("SRC"))) {
    missingDir(type + QStringLiteral("\\SRC"));
    m_client.cdup();
    return false;
  }
  return true;
}

void UploadRun::uploadType(einvoice::MessageType type) {
  const QString typeText = einvoice::typeText(type, m_version);
  const QDir waiting(QDir(m_app.settings.eInvPath).filePath(typeText + QStringLiteral("/SRC")));
  if (!QFileInfo(waiting.path()).isDir()) return;
  if (!enterTypeDirs(typeText)) return;
  // One listing: files that arrive while the run goes on wait for the next run.
  const QStringList names = waiting.entryList(QDir::Files, QDir::Name);
  for (qsizetype i = 0; i < names.size(); ++i) {
    m_position = static_cast<int>(i + 1);
    m_total = static_cast<int>(names.size());
    uploadFile(typeText, waiting, names.at(i), i + 1 < names.size() ? names.at(i + 1) : QString());
  }
  finishSentFile();
  m_nextConfirmation.reset();
  m_client.cdup();
  m_client.cdup();
}

void UploadRun::showProgress(const QString& type, const QString& name) {
  m_app.status.activity(
      QLatin1Char(' ') + m_app.now().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")) +
      QStringLiteral(" %1 %2/%3 上傳..").arg(type).arg(m_position).arg(m_total) + name);
  m_app.processPendingEvents();
}

void UploadRun::uploadFile(const QString& type, const QDir& waiting, const QString& name,
                           const QString& following) {
  const QString invno = invoiceNumberOf(name);
  if (invno.isEmpty()) {
    // Not a message file (Thumbs.db, a note left by someone): it stays, and the log says
    // which file is in the way.
    finishSentFile();
    logs::writeDocumentLog(m_app, name.left(logs::kDocumentSheetLength),
                           logs::DocumentEvent::UploadProblem, QStringLiteral("上傳檔名不合法"));
    return;
  }
  showProgress(type, name);
  if (!isConfirmed(type, name, invno)) {
    finishSentFile();
    logs::addInvoiceLogRow(m_app, {.store = m_app.settings.stno,
                                   .saleNumber = QStringLiteral("Verify"),
                                   .invoiceNumber = invno,
                                   .messageType = type,
                                   .status = logs::InvoiceLogStatus::Refused,
                                   .remark = QStringLiteral("上傳驗證失敗")});
    return;
  }
  sendFile(type, waiting.filePath(name), name, invno, following);
}

bool UploadRun::isConfirmed(const QString& type, const QString& name, const QString& invno) {
  if (m_nextConfirmation && m_nextConfirmation->name == name) {
    return std::exchange(m_nextConfirmation, std::nullopt)->confirmed;
  }
  m_nextConfirmation.reset();
  return logs::isFileConfirmedByWrittenRow(m_app, invno, type, logName(name).trimmed());
}

void UploadRun::confirmAhead(const QString& type, const QString& name) {
  const QString invno = invoiceNumberOf(name);
  if (invno.isEmpty()) return;
  m_nextConfirmation = Confirmation{
      name, logs::isFileConfirmedByWrittenRow(m_app, invno, type, logName(name).trimmed())};
}

void UploadRun::sendFile(const QString& type, const QString& path, const QString& name,
                         const QString& invno, const QString& following) {
  // The previous file's log entry and archiving, and the invoice log's answer for the next
  // file, are done while the server is busy with this one: the two sides work side by side
  // instead of waiting for each other. Nothing is written about this file before the server
  // has confirmed it.
  FtpStoreOverlap overlap;
  overlap.whileConnecting = [this] { finishSentFile(); };
  overlap.whileConfirming = [&] { confirmAhead(type, following); };
  try {
    m_client.storeFile(path, name, overlap);
  } catch (const std::exception&) {
    finishSentFile();
    logSendFailure(type, invno);
    return;
  }
  ++m_sent;
  m_sentFile = SentFile{type, path, name, invno};
}

void UploadRun::finishSentFile() {
  if (!m_sentFile) return;
  const SentFile file = *std::exchange(m_sentFile, std::nullopt);
  try {
    logs::addInvoiceLogRow(m_app, {.store = m_app.settings.stno,
                                   .saleNumber = QStringLiteral("upload"),
                                   .invoiceNumber = file.invno,
                                   .messageType = file.type,
                                   .fileName = logName(file.name),
                                   .status = logs::InvoiceLogStatus::Done,
                                   .remark = QStringLiteral("上傳成功")});
    archiveSentFile(file.path,
                    QDir(m_app.settings.eInvPath).filePath(file.type + QStringLiteral("/BAK")),
                    archiveDay());
  } catch (const std::exception&) {
    logSendFailure(file.type, file.invno);
  }
}

void UploadRun::logSendFailure(const QString& type, const QString& invno) {
  logs::addInvoiceLogRow(m_app, {.store = m_app.settings.stno,
                                 .saleNumber = QStringLiteral("up_error"),
                                 .invoiceNumber = invno,
                                 .messageType = type,
                                 .status = logs::InvoiceLogStatus::Failed,
                                 .remark = QStringLiteral("上傳失敗")});
}

QString UploadRun::archiveDay() const {
  // Every file archived while the program keeps running lands under the day it started.
  // Without a recorded start (a harness that skipped the start-up) the run's own day serves.
  const QDateTime day = m_app.serverStartTime.isValid() ? m_app.serverStartTime : m_start;
  return day.toString(QStringLiteral("yyyyMMdd"));
}

}  // namespace dt::upload
