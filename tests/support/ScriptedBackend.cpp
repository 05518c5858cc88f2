/*
 * Every statement is recorded before anything else happens, so refused statements also appear in
 * sent. A statement whose exact text is scripted returns its result set; any other statement
 * reports one row changed.
 */
#include "support/ScriptedBackend.h"

#include "db/DbError.h"

namespace dt::test {

db::BatchResult ScriptedBackend::execute(const QString& sql, const QVariantList& params, int) {
  m_state->sent.push_back({sql, params});
  if (!m_state->refuseContaining.isEmpty() && sql.contains(m_state->refuseContaining)) {
    throw db::DbError(QStringLiteral("INSERT permission denied on object"), 229);
  }
  db::BatchResult result;
  const auto answer = m_state->answers.find(sql);
  if (answer != m_state->answers.end()) {
    result.resultSets.push_back(answer->second);
  } else {
    result.rowsAffected = 1;
  }
  return result;
}

// The table name is looked up in lower case, so any spelling of a known name matches; an unknown
// table throws error 208.
db::TableInfo ScriptedBackend::tableInfo(const QString& table) {
  const auto found = m_state->tables.find(table.toLower());
  if (found == m_state->tables.end()) {
    throw db::DbError(QStringLiteral("Invalid object name '%1'.").arg(table), 208);
  }
  return found->second;
}

}  // namespace dt::test
