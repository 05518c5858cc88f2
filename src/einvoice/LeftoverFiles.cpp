#include "einvoice/LeftoverFiles.h"

#include "einvoice/MigValues.h"
#include "logs/DocumentLog.h"
#include "logs/InvoiceLog.h"
#include "state/AppState.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace dt::einvoice {

namespace {

// The invoice number of a message file's name, empty for any other name.
QString invoiceOfMessageFile(const QString& name) {
  if (!name.endsWith(QLatin1String(".xml"))) return QString();
  const QStringList parts = name.split(QLatin1Char('_'));
  return parts.size() == 3 ? parts.at(1) : QString();
}

}  // namespace

QSet<QString> invoicesWithMessageFiles(const QString& srcDir) {
  QSet<QString> numbers;
  for (const QString& name : QDir(srcDir).entryList(QDir::Files)) {
    const QString invno = invoiceOfMessageFile(name);
    if (!invno.isEmpty()) numbers.insert(invno);
  }
  return numbers;
}

void removeLeftoverFiles(state::AppState& app, const QString& type, const QString& srcDir,
                         const QSet<QString>& dueInvoices) {
  if (dueInvoices.isEmpty()) return;
  const QDir src(srcDir);
  for (const QString& name : src.entryList(QDir::Files, QDir::Name)) {
    const QString invno = invoiceOfMessageFile(name);
    if (invno.isEmpty() || !dueInvoices.contains(invno)) continue;
    if (logs::fileHasWrittenRow(app, invno, type, name.left(logs::kInvoiceLogFileNameLength)))
      continue;
    if (!QFile::remove(src.filePath(name))) continue;
    logs::writeDocumentLog(
        app, invno, logs::DocumentEvent::Error,
        firstChars(type + QStringLiteral(" 殘留檔已刪除 ") + name, logs::kDocumentRemarkLength));
  }
}

}  // namespace dt::einvoice
