#pragma once

#include "db/Backend.h"
#include "db/ConnectionSettings.h"

#include <memory>

namespace dt::db {

// The embedded engine for the server name "sqlite", ODBC for every other name.
std::unique_ptr<Backend> makeBackend(const ConnectionSettings& settings);

}  // namespace dt::db
