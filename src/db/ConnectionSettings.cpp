#include "db/ConnectionSettings.h"

namespace dt::db {

bool ConnectionSettings::isEmbedded() const {
  return server.trimmed().compare(QStringLiteral("sqlite"), Qt::CaseInsensitive) == 0;
}

}  // namespace dt::db
