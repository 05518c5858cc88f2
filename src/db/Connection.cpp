#include "db/Connection.h"

#include "db/BackendFactory.h"
#include "db/DbError.h"

namespace dt::db {

Connection::Connection() = default;
Connection::Connection(ConnectionSettings settings) : m_settings(std::move(settings)) {}
Connection::~Connection() { close(); }

void Connection::setSettings(ConnectionSettings settings) { m_settings = std::move(settings); }

void Connection::open() { open(makeBackend(m_settings)); }

void Connection::open(std::unique_ptr<Backend> backend) {
  close();
  backend->open();
  m_backend = std::move(backend);
}

void Connection::close() {
  if (!m_backend) return;
  try {
    m_backend->close();
  } catch (const DbError&) {
    // A connection that cannot be closed cleanly is dropped all the same.
  }
  m_backend.reset();
}

bool Connection::isOpen() const { return m_backend && m_backend->isOpen(); }

Backend& Connection::openBackend() {
  if (!isOpen()) throw DbError(QStringLiteral("The connection is not open"));
  return *m_backend;
}

BatchResult Connection::executeBatch(const QString& sql, const QVariantList& params,
                                     int timeoutSeconds) {
  Backend& backend = openBackend();
  if (m_observer) m_observer(sql);
  return backend.execute(sql, params, timeoutSeconds);
}

void Connection::queryEachRow(const QString& sql, const QVariantList& params, const RowSink& sink,
                              int timeoutSeconds) {
  Backend& backend = openBackend();
  if (m_observer) m_observer(sql);
  backend.executeEachRow(sql, params, sink, timeoutSeconds);
}

Rowset Connection::query(const QString& sql, const QVariantList& params, int timeoutSeconds) {
  BatchResult result = executeBatch(sql, params, timeoutSeconds);
  if (result.resultSets.empty()) return Rowset();
  return Rowset(std::move(result.resultSets.front()));
}

long long Connection::execute(const QString& sql, const QVariantList& params, int timeoutSeconds) {
  return executeBatch(sql, params, timeoutSeconds).rowsAffected;
}

Dataset Connection::openDataset(const QString& table, const QString& sql,
                                const QVariantList& params) {
  TableInfo info = tableInfo(table);
  BatchResult result = executeBatch(sql, params, 0);
  ResultSet data;
  if (!result.resultSets.empty()) data = std::move(result.resultSets.front());
  return Dataset(*this, std::move(info), std::move(data));
}

TableInfo Connection::tableInfo(const QString& table) { return openBackend().tableInfo(table); }

void Connection::beginTransaction() { openBackend().beginTransaction(); }
void Connection::commit() { openBackend().commit(); }
void Connection::rollback() { openBackend().rollback(); }

void Connection::setCommitSync(CommitSync mode) { openBackend().setCommitSync(mode); }

CommitSync Connection::commitSync() const {
  return isOpen() ? m_backend->commitSync() : CommitSync::WaitForDisk;
}

void Connection::setStatementObserver(std::function<void(const QString&)> observer) {
  m_observer = std::move(observer);
}

Transaction::Transaction(Connection& connection) : m_connection(connection) {
  m_connection.beginTransaction();
}

Transaction::~Transaction() {
  if (m_done) return;
  try {
    m_connection.rollback();
  } catch (const DbError&) {
    // The connection is gone; the server has rolled back already.
  }
}

void Transaction::commit() {
  m_connection.commit();
  m_done = true;
}

}  // namespace dt::db
