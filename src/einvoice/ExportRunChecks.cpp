#include "einvoice/ExportObserver.h"
#include "einvoice/ExportRun.h"
#include "einvoice/MigValues.h"
#include "logs/DocumentLog.h"
#include "state/AppState.h"

// The part of ExportRun that checks every document before it is written.
namespace dt::einvoice {

namespace {

// The element's own name, without the groups above it.
QString elementName(const QString& path) { return path.section(QLatin1Char('/'), -1); }

}  // namespace

bool ExportRun::loadCheck() {
  m_check = std::make_unique<checks::MessageCheck>(m_type, checks::schemaDirectory());
  if (m_check->ready()) return true;
  if (m_observer) {
    m_observer->runFailed(m_type, m_check->loadError());
  } else {
    logs::writeDocumentLog(m_app, logs::kErrorSheet, logs::DocumentEvent::Error,
                           firstChars(m_check->loadError(), logs::kDocumentRemarkLength));
  }
  return false;
}

bool ExportRun::passesChecks(const QString& invno, const QByteArray& document) {
  const bool blockWarnings = m_app.settings.eCheck == QLatin1String("block");
  bool refused = false;
  for (const checks::Finding& finding : m_check->check(document)) {
    const bool refuses = finding.certainty == checks::Certainty::Certain || blockWarnings;
    refused = refused || refuses;
    if (m_observer) {
      m_observer->found(m_type, trimValue(invno), finding, refuses);
    } else {
      logFinding(invno, finding, refuses);
    }
  }
  if (refused && !m_observer) refuse(invno, QStringLiteral("資料不合法"));
  return !refused;
}

void ExportRun::logFinding(const QString& invno, const checks::Finding& finding, bool refuses) {
  const QString number = trimValue(invno);
  const QString remark = (refuses ? QString() : QStringLiteral("警告 ")) + m_type +
                         QLatin1Char(' ') + number + QLatin1Char(' ') +
                         elementName(finding.element) + QLatin1Char(' ') + finding.message;
  // A warning is no failure of the run: the message was written and goes out.
  logs::writeDocumentLog(m_app, firstChars(number, logs::kDocumentSheetLength),
                         refuses ? logs::DocumentEvent::Error : logs::DocumentEvent::CheckWarning,
                         firstChars(remark.simplified(), logs::kDocumentRemarkLength));
}

}  // namespace dt::einvoice
