#include "demo/PosSchema.h"

#include "demo/DemoError.h"

#include <QFile>
#include <QRegularExpression>

namespace dt::demo {

QStringList posSchemaBatches() {
  QFile file(QStringLiteral(":/demo/pos_schema.sql"));
  if (!file.open(QIODevice::ReadOnly)) {
    throw DemoError(QStringLiteral("the point-of-sale table definitions are missing from dtctl"));
  }
  static const QRegularExpression go(QStringLiteral("^\\s*GO\\s*$"),
                                     QRegularExpression::MultilineOption);
  QStringList batches;
  for (const QString& batch : QString::fromUtf8(file.readAll()).split(go)) {
    if (!batch.trimmed().isEmpty()) batches << batch.trimmed();
  }
  return batches;
}

}  // namespace dt::demo
