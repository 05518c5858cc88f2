#include "db/odbc/OdbcBackend.h"

#include "db/DbError.h"

// Placeholder until the backend lands: every call fails with a clear error.
namespace dt::db {

struct OdbcBackend::Impl {};

OdbcBackend::OdbcBackend(ConnectionSettings settings) : m_settings(std::move(settings)) {}
OdbcBackend::~OdbcBackend() = default;

static DbError notReady() { return DbError(QStringLiteral("Odbc backend not built yet")); }

void OdbcBackend::open() { throw notReady(); }
void OdbcBackend::close() {}
bool OdbcBackend::isOpen() const { return false; }
BatchResult OdbcBackend::execute(const QString&, const QVariantList&, int) { throw notReady(); }
TableInfo OdbcBackend::tableInfo(const QString&) { throw notReady(); }
void OdbcBackend::beginTransaction() { throw notReady(); }
void OdbcBackend::commit() { throw notReady(); }
void OdbcBackend::rollback() { throw notReady(); }

}  // namespace dt::db
