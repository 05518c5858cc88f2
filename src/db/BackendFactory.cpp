#include "db/BackendFactory.h"

#include "db/embedded/EmbeddedBackend.h"
#include "db/odbc/OdbcBackend.h"

namespace dt::db {

std::unique_ptr<Backend> makeBackend(const ConnectionSettings& settings) {
  if (settings.backendFactory) return settings.backendFactory(settings);
  if (settings.isEmbedded()) return std::make_unique<EmbeddedBackend>(settings);
  return std::make_unique<OdbcBackend>(settings);
}

}  // namespace dt::db
