#include "cli/ResultPrinter.h"

#include <QDateTime>
#include <QLocale>

namespace dt::cli {

QString ResultPrinter::format(const QVariant& value) {
  if (value.isNull()) return QStringLiteral("NULL");
  switch (value.typeId()) {
    case QMetaType::QDateTime:
      return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    case QMetaType::QDate:
      return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::Bool:
      return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float:
      return QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    case QMetaType::QByteArray:
      return QStringLiteral("0x") + QString::fromLatin1(value.toByteArray().toHex().toUpper());
    default:
      return value.toString();
  }
}

void ResultPrinter::print(const db::ResultSet& result) {
  if (m_printedOne) m_out << '\n';
  m_printedOne = true;
  m_out << result.columns.join(QLatin1Char('\t')) << '\n';
  for (const QVariantList& row : result.rows) {
    QStringList cells;
    for (const QVariant& v : row) cells << format(v);
    m_out << cells.join(QLatin1Char('\t')) << '\n';
  }
  m_out.flush();
}

}  // namespace dt::cli
