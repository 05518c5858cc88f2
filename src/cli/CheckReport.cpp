#include "cli/CheckReport.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace dt::cli {

namespace {

// A JSON string literal, quotes included.
QString jsonText(const QString& text) {
  const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(array.mid(1, array.size() - 2));
}

QString severityText(bool refuses) {
  return refuses ? QStringLiteral("refuse") : QStringLiteral("warning");
}

// The rule name of a refusal made before the document is checked, from its log remark
// (compared as UTF-16: a Latin-1 view of these bytes would never match).
QString refusalRule(const QString& remark) {
  if (remark == QStringLiteral("驗證失敗")) return QStringLiteral("invoice-key");
  if (remark == QStringLiteral("發票號碼空白")) return QStringLiteral("invoice-number");
  if (remark == QStringLiteral("檔名不合法")) return QStringLiteral("file-name");
  if (remark == QStringLiteral("日期空白")) return QStringLiteral("date");
  return QStringLiteral("record");
}

}  // namespace

CheckReport::Counts& CheckReport::countsOf(const QString& type) {
  if (!m_counts.contains(type)) m_order.append(type);
  return m_counts[type];
}

void CheckReport::due(const QString& type, int records) { countsOf(type).due = records; }

void CheckReport::found(const QString& type, const QString& invno, const checks::Finding& finding,
                        bool refuses) {
  const QString value = finding.rule == QLatin1String("schema") && finding.value.isEmpty()
                            ? finding.message
                            : finding.value;
  problem(type, invno, finding.rule, value, refuses);
}

void CheckReport::refused(const QString& type, const QString& invno, const QString& remark) {
  problem(type, invno, refusalRule(remark), remark, true);
}

void CheckReport::storeTaxIdFails(const QString& stno, const QString& bizno,
                                  const QString& notice) {
  if (m_json) {
    m_out << "{\"store\": {\"stno\": " << jsonText(stno) << ", \"bizno\": " << jsonText(bizno)
          << ", \"rule\": \"seller-id\", \"severity\": \"refuse\"}}" << Qt::endl;
  } else {
    m_out << notice << Qt::endl;
  }
}

void CheckReport::runFailed(const QString& type, const QString& reason) {
  countsOf(type);
  m_anyFailed = true;
  m_out.flush();
  m_err << "dtctl: check: " << type << ": " << reason << Qt::endl;
}

void CheckReport::problem(const QString& type, const QString& invno, const QString& rule,
                          const QString& value, bool refuses) {
  Counts& counts = countsOf(type);
  (refuses ? counts.refused : counts.warned).insert(invno);
  m_anyRefused = m_anyRefused || refuses;
  if (m_json) {
    m_out << "{\"type\": " << jsonText(type) << ", \"invoice\": " << jsonText(invno)
          << ", \"rule\": " << jsonText(rule) << ", \"value\": " << jsonText(value)
          << ", \"severity\": " << jsonText(severityText(refuses)) << "}" << Qt::endl;
  } else {
    m_out << type << ' ' << invno << ' ' << rule << " '" << value << "' " << severityText(refuses)
          << Qt::endl;
  }
}

void CheckReport::printSummary() {
  QStringList parts;
  for (const QString& type : m_order) {
    const Counts& c = m_counts[type];
    // A record refused is counted there only, even when it has warnings as well.
    const int warned = static_cast<int>((c.warned - c.refused).size());
    const int refused = static_cast<int>(c.refused.size());
    if (m_json) {
      parts << QStringLiteral("%1: {\"due\": %2, \"refuse\": %3, \"warning\": %4}")
                   .arg(jsonText(type))
                   .arg(c.due)
                   .arg(refused)
                   .arg(warned);
    } else {
      m_out << type << ": " << c.due << " due, " << refused << " refused, " << warned
            << " with warnings" << Qt::endl;
    }
  }
  if (m_json) m_out << "{\"summary\": {" << parts.join(QStringLiteral(", ")) << "}}" << Qt::endl;
}

}  // namespace dt::cli
