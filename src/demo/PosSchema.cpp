#include "demo/PosSchema.h"

#include "db/SqlText.h"
#include "demo/DemoError.h"

#include <QFile>

namespace dt::demo {

QStringList posSchemaBatches() {
  QFile file(QStringLiteral(":/demo/pos_schema.sql"));
  if (!file.open(QIODevice::ReadOnly)) {
    throw DemoError(QStringLiteral("the point-of-sale table definitions are missing from dtctl"));
  }
  return db::scriptBatches(QString::fromUtf8(file.readAll()));
}

}  // namespace dt::demo
