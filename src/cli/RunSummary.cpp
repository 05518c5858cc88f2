#include "cli/RunSummary.h"

#include "einvoice/ConfiguredVersion.h"
#include "einvoice/MessageType.h"
#include "state/AppState.h"

#include <QDir>
#include <QMap>

namespace dt::cli {

namespace {

const QString kUploadTask = QStringLiteral("INVUPLOAD");

// The files waiting in each message type's SRC folder, by the type's name.
QMap<QString, int> waitingFiles(const state::AppState& state) {
  QMap<QString, int> waiting;
  if (state.settings.eInvPath.isEmpty()) return waiting;
  const einvoice::MigVersion version = einvoice::configuredVersion(state.settings);
  const QDir root(state.settings.eInvPath);
  for (einvoice::MessageType type : einvoice::kAllMessageTypes) {
    const QString name = einvoice::typeText(type, version);
    const qsizetype count =
        QDir(root.filePath(name + QStringLiteral("/SRC"))).entryList(QDir::Files).size();
    if (count > 0) waiting.insert(name, static_cast<int>(count));
  }
  return waiting;
}

QString exportLine(const logs::InvoiceLogCounts& c) {
  QString line =
      QStringLiteral("%1: %2 written, %3 refused").arg(c.messageType).arg(c.written).arg(c.refused);
  if (c.failed > 0) line += QStringLiteral(", %1 failed").arg(c.failed);
  return line;
}

QString uploadLine(const QString& name, int sent, int failed, int refused, int left) {
  QString line = QStringLiteral("%1: %2 sent").arg(name).arg(sent);
  if (failed > 0) line += QStringLiteral(", %1 failed").arg(failed);
  if (refused > 0) line += QStringLiteral(", %1 refused").arg(refused);
  return line + QStringLiteral(", %1 left").arg(left);
}

QStringList uploadSummary(state::AppState& state, const QList<logs::InvoiceLogCounts>& counts) {
  const QMap<QString, int> waiting = waitingFiles(state);
  QMap<QString, logs::InvoiceLogCounts> byType;
  for (const logs::InvoiceLogCounts& c : counts) byType.insert(c.messageType, c);
  for (auto it = waiting.cbegin(); it != waiting.cend(); ++it)
    byType[it.key()].messageType = it.key();
  QStringList lines;
  logs::InvoiceLogCounts total;
  int left = 0;
  for (const logs::InvoiceLogCounts& c : byType) {
    lines << uploadLine(c.messageType, c.sent, c.failed, c.refused, waiting.value(c.messageType));
    total.sent += c.sent;
    total.failed += c.failed;
    total.refused += c.refused;
    left += waiting.value(c.messageType);
  }
  lines << uploadLine(kUploadTask, total.sent, total.failed, total.refused, left);
  return lines;
}

}  // namespace

QStringList runSummary(state::AppState& state, const QString& taskCode, const logs::LogMark& mark) {
  const QList<logs::InvoiceLogCounts> counts =
      logs::invoiceLogCountsSince(state.local, state.settings.stno, mark);
  if (taskCode == kUploadTask) return uploadSummary(state, counts);
  QStringList lines;
  for (const logs::InvoiceLogCounts& c : counts) lines << exportLine(c);
  if (lines.isEmpty()) lines << taskCode + QStringLiteral(": nothing written");
  return lines;
}

}  // namespace dt::cli
