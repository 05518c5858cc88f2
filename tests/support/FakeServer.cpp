#include "support/FakeServer.h"

#include "db/DbError.h"

namespace dt::test {

QStringList FakeServer::statements() const {
  QStringList texts;
  for (const Sent& s : sent) texts << s.sql;
  return texts;
}

db::BatchResult FakeServer::receive(const QString& sql, const QVariantList& params) {
  const int index = static_cast<int>(sent.size());
  sent.push_back({sql, params});
  if (lost) throw db::DbError(QStringLiteral("[FAKE] communication link failure"));
  if (index == refuseAt || (!refuseContaining.isEmpty() && sql.contains(refuseContaining))) {
    throw db::DbError(QStringLiteral("[FAKE] permission denied"), 229);
  }
  db::BatchResult result;
  const auto answer = answers.find(sql);
  if (answer != answers.end()) {
    result.resultSets.push_back(answer->second);
    return result;
  }
  for (const Script& script : scripts) {
    if (std::optional<db::BatchResult> scripted = script(sql)) return *scripted;
  }
  if (strict) throw db::DbError(QStringLiteral("[FAKE] unexpected statement: ") + sql);
  result.rowsAffected = 1;
  return result;
}

void FakeBackend::open() {
  ++m_server->opens;
  if (m_server->refuseOpen) throw db::DbError(QStringLiteral("[FAKE] server not found"));
  m_open = true;
}

void FakeBackend::close() {
  if (m_open) ++m_server->closes;
  m_open = false;
}

db::TableInfo FakeBackend::tableInfo(const QString& table) {
  const auto found = m_server->tables.find(table.toLower());
  if (found == m_server->tables.end()) {
    throw db::DbError(QStringLiteral("Invalid object name '%1'.").arg(table), 208);
  }
  return found->second;
}

std::function<std::unique_ptr<db::Backend>(const db::ConnectionSettings&)> fakeBackends(
    QHash<QString, std::shared_ptr<FakeServer>> servers) {
  return [servers](const db::ConnectionSettings& settings) -> std::unique_ptr<db::Backend> {
    auto it = servers.constFind(settings.server);
    if (it == servers.constEnd()) throw db::DbError(QStringLiteral("[FAKE] unknown server"));
    return std::make_unique<FakeBackend>(it.value());
  };
}

}  // namespace dt::test
