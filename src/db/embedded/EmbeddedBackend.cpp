#include "db/embedded/EmbeddedBackend.h"

#include "db/DbError.h"

// Placeholder until the backend lands: every call fails with a clear error.
namespace dt::db {

struct EmbeddedBackend::Impl {};

EmbeddedBackend::EmbeddedBackend(ConnectionSettings settings) : m_settings(std::move(settings)) {}
EmbeddedBackend::~EmbeddedBackend() = default;

static DbError notReady() { return DbError(QStringLiteral("Embedded backend not built yet")); }

void EmbeddedBackend::open() { throw notReady(); }
void EmbeddedBackend::close() {}
bool EmbeddedBackend::isOpen() const { return false; }
BatchResult EmbeddedBackend::execute(const QString&, const QVariantList&, int) { throw notReady(); }
TableInfo EmbeddedBackend::tableInfo(const QString&) { throw notReady(); }
void EmbeddedBackend::beginTransaction() { throw notReady(); }
void EmbeddedBackend::commit() { throw notReady(); }
void EmbeddedBackend::rollback() { throw notReady(); }

}  // namespace dt::db
