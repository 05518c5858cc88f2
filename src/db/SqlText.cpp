#include "db/SqlText.h"

namespace dt::db {

QString sqlEscape(const QString& value) {
  QString out = value;
  out.replace(QLatin1Char('\''), QLatin1String("''"));
  return out;
}

QString sqlLiteral(const QString& value) {
  return QLatin1Char('\'') + sqlEscape(value) + QLatin1Char('\'');
}

}  // namespace dt::db
