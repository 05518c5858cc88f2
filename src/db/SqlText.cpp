#include "db/SqlText.h"

#include <QRegularExpression>

namespace dt::db {

QString sqlEscape(const QString& value) {
  QString out = value;
  out.replace(QLatin1Char('\''), QLatin1String("''"));
  return out;
}

QString sqlLiteral(const QString& value) {
  return QLatin1Char('\'') + sqlEscape(value) + QLatin1Char('\'');
}

QStringList scriptBatches(const QString& script) {
  static const QRegularExpression go(QStringLiteral("^\\s*GO\\s*$"),
                                     QRegularExpression::MultilineOption);
  QStringList batches;
  for (const QString& batch : script.split(go)) {
    if (!batch.trimmed().isEmpty()) batches << batch.trimmed();
  }
  return batches;
}

}  // namespace dt::db
