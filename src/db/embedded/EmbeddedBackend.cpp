#include "db/embedded/EmbeddedBackend.h"

#include "db/DbError.h"
#include "db/embedded/BatchRunner.h"
#include "db/embedded/CatalogViews.h"
#include "db/embedded/EngineClock.h"
#include "db/embedded/ErrorMapper.h"
#include "db/embedded/SchemaCache.h"
#include "db/embedded/TsqlFunctions.h"

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>

namespace dt::db {

using namespace embedded;

namespace {

// A writer that holds the file longer than this is reported, not waited for.
constexpr int kBusyTimeoutMs = 2000;

QString resolvedPath(const ConnectionSettings& settings) {
  const QString name = settings.database.trimmed();
  if (name.isEmpty()) {
    throw DbError(QStringLiteral("No database file is configured for the embedded engine"));
  }
  if (name == QLatin1String(":memory:")) return name;
  const QString base = settings.baseDir.isEmpty() ? QDir::currentPath() : settings.baseDir;
  return QDir::cleanPath(QDir(base).absoluteFilePath(name));
}

// SQLite would open a read-only file read-only and fail later, and WAL needs to write next
// to the file; say so at once instead.
void checkLocation(const QString& path) {
  if (path == QLatin1String(":memory:")) return;
  const QFileInfo file(path);
  const QFileInfo folder(file.absolutePath());
  if (!folder.isDir()) {
    throw DbError(QStringLiteral("The folder of the database file does not exist: %1")
                      .arg(folder.absoluteFilePath()));
  }
  if (file.exists() && !file.isFile()) {
    throw DbError(QStringLiteral("The database path is not a file: %1").arg(path));
  }
  if (file.exists() && !file.isWritable()) {
    throw DbError(QStringLiteral("The database file is read-only: %1").arg(path), 3906);
  }
  if (!folder.isWritable()) {
    throw DbError(QStringLiteral("The folder of the database file is read-only: %1")
                      .arg(folder.absoluteFilePath()),
                  3906);
  }
}

}  // namespace

struct EmbeddedBackend::Impl {
  sqlite3* db = nullptr;
  EngineClock clock;
  std::unique_ptr<SchemaCache> schema;
  std::unique_ptr<BatchRunner> runner;
  // Whether the file runs on a write-ahead log (a file on a file system without shared
  // memory, or ":memory:", does not).
  bool writeAheadLog = false;
  CommitSync commitSync = CommitSync::WaitForDisk;

  ~Impl() { close(); }

  void close() {
    runner.reset();
    schema.reset();
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }

  void exec(const QString& sql) {
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throw ErrorMapper::fromSqlite(db, rc);
  }

  // The first column of the first row of `sql`, as text.
  QString firstText(const QString& sql) {
    QString text;
    const auto keepFirst = [](void* out, int columns, char** values, char**) {
      auto* target = static_cast<QString*>(out);
      if (columns > 0 && values[0] && target->isNull()) *target = QString::fromUtf8(values[0]);
      return 0;
    };
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), keepFirst, &text, nullptr);
    if (rc != SQLITE_OK) throw ErrorMapper::fromSqlite(db, rc);
    return text;
  }

  // Brings what the write-ahead log holds to the disk. The log is synced directly instead of
  // through a checkpoint, which would wait for (and could be kept from its sync by) readers
  // in other processes.
  void syncLog() {
    sqlite3_file* log = nullptr;
    int rc = sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log);
    if (rc != SQLITE_OK) throw ErrorMapper::fromSqlite(db, rc);
    // No log open yet: nothing has been written through it.
    if (!log || !log->pMethods) return;
    rc = log->pMethods->xSync(log, SQLITE_SYNC_NORMAL);
    if (rc != SQLITE_OK) throw ErrorMapper::fromSqlite(db, rc);
  }

  void setCommitSync(CommitSync mode) {
    if (mode == commitSync) return;
    if (mode == CommitSync::Deferred) {
      // With a rollback journal a commit that skips its sync is not safe from a power cut
      // even after a later sync; only the write-ahead log defers safely.
      if (!writeAheadLog) return;
      // A commit then writes the log and returns without waiting for the disk; the log
      // itself keeps the file whole.
      exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
      commitSync = mode;
      return;
    }
    exec(QStringLiteral("PRAGMA synchronous=FULL"));
    commitSync = mode;
    syncLog();
  }

  void open(const QString& path) {
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
      const DbError error = ErrorMapper::fromSqlite(db, rc);
      close();
      throw error;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Read the header before anything writes: a file that is no database stays untouched.
    exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    writeAheadLog = firstText(QStringLiteral("PRAGMA journal_mode=WAL")) == QLatin1String("wal");
    // Every commit reaches the disk before it returns: an exported invoice's mark must not be
    // lost to a power cut after its file has gone out.
    exec(QStringLiteral("PRAGMA synchronous=FULL"));
    TsqlFunctions::install(db, &clock);
    for (const QString& sql : CatalogViews::createSql()) exec(sql);
    schema = std::make_unique<SchemaCache>(db);
    runner = std::make_unique<BatchRunner>(db, *schema, clock);
  }
};

EmbeddedBackend::EmbeddedBackend(ConnectionSettings settings) : m_settings(std::move(settings)) {}
EmbeddedBackend::~EmbeddedBackend() = default;

void EmbeddedBackend::open() {
  close();
  const QString path = resolvedPath(m_settings);
  checkLocation(path);
  auto impl = std::make_unique<Impl>();
  impl->clock.clock = m_settings.clock;
  try {
    impl->open(path);
  } catch (const DbError& error) {
    impl->close();
    throw DbError(error.message() + QStringLiteral(" [%1]").arg(path), error.nativeCode(),
                  error.sqlState());
  }
  m_impl = std::move(impl);
}

void EmbeddedBackend::close() { m_impl.reset(); }

bool EmbeddedBackend::isOpen() const { return m_impl && m_impl->db; }

namespace {

[[noreturn]] void notOpen() { throw DbError(QStringLiteral("The embedded database is not open")); }

QString tableName(const QString& raw) {
  QString name = raw.trimmed();
  if (name.startsWith(QLatin1String("dbo."), Qt::CaseInsensitive)) name = name.mid(4);
  if (name.startsWith(u'[') && name.endsWith(u']')) name = name.mid(1, name.size() - 2);
  return name;
}

}  // namespace

BatchResult EmbeddedBackend::execute(const QString& sql, const QVariantList& params,
                                     int timeoutSeconds) {
  if (!isOpen()) notOpen();
  return m_impl->runner->run(sql, params, timeoutSeconds);
}

void EmbeddedBackend::executeEachRow(const QString& sql, const QVariantList& params,
                                     const RowSink& sink, int timeoutSeconds) {
  if (!isOpen()) notOpen();
  m_impl->runner->run(sql, params, timeoutSeconds, &sink);
}

TableInfo EmbeddedBackend::tableInfo(const QString& table) {
  if (!isOpen()) notOpen();
  const TableSchema* schema = m_impl->schema->find(tableName(table));
  if (!schema) {
    throw DbError(QStringLiteral("Invalid object name '%1'.").arg(table), 208,
                  QStringLiteral("42S02"));
  }
  TableInfo info;
  info.name = schema->name;
  for (const ColumnSchema& column : schema->columns) {
    info.columns.push_back(ColumnInfo{column.name, column.type.identity, column.keyOrder > 0});
  }
  return info;
}

void EmbeddedBackend::beginTransaction() {
  if (!isOpen()) notOpen();
  m_impl->runner->beginTransaction();
}

void EmbeddedBackend::commit() {
  if (!isOpen()) notOpen();
  m_impl->runner->commit();
}

void EmbeddedBackend::rollback() {
  if (!isOpen()) notOpen();
  m_impl->runner->rollback();
}

void EmbeddedBackend::setCommitSync(CommitSync mode) {
  if (!isOpen()) notOpen();
  m_impl->setCommitSync(mode);
}

CommitSync EmbeddedBackend::commitSync() const {
  return isOpen() ? m_impl->commitSync : CommitSync::WaitForDisk;
}

}  // namespace dt::db
