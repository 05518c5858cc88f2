#include "support/FakeCatalogBackend.h"

#include "db/DbError.h"

#include <QRegularExpression>

namespace dt::test {

namespace {

int precOf(const QString& type) {
  static const QRegularExpression re(QStringLiteral("\\((\\d+)\\)"));
  const QRegularExpressionMatch m = re.match(type);
  return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QString captured(const QString& text, const QString& pattern) {
  const QRegularExpressionMatch m =
      QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption).match(text);
  return m.hasMatch() ? m.captured(1).toLower() : QString();
}

}  // namespace

void FakeCatalogBackend::addTable(State& state, const QString& table, const QStringList& columns) {
  std::vector<Column>& cols = state.tables[table.toLower()];
  for (const QString& c : columns) {
    const int paren = c.indexOf(QLatin1Char('('));
    cols.push_back({(paren < 0 ? c : c.left(paren)).toLower(), precOf(c)});
  }
}

db::BatchResult FakeCatalogBackend::execute(const QString& sql, const QVariantList&, int) {
  const int index = static_cast<int>(m_state->sent.size());
  m_state->sent << sql;
  if (index == m_state->refuseAt) {
    throw db::DbError(QStringLiteral("CREATE TABLE permission denied in database 'pos'"), 262);
  }
  const QString head = sql.trimmed().section(QLatin1Char(' '), 0, 0).toLower();
  if (head == QLatin1String("select")) return probe(sql);
  if (head == QLatin1String("create")) {
    create(sql);
  } else if (head == QLatin1String("alter")) {
    alter(sql);
  } else {
    throw db::DbError(QStringLiteral("Unexpected statement: ") + sql);
  }
  db::BatchResult none;
  none.rowsAffected = -1;
  return none;
}

db::BatchResult FakeCatalogBackend::probe(const QString& sql) const {
  db::BatchResult result;
  db::ResultSet rs;
  if (sql.contains(QLatin1String("sysindexes"))) return indexProbe(sql);
  const QString byId = captured(sql, QStringLiteral("object_id\\('(\\w+)'\\)"));
  const QString table = byId.isEmpty() ? captured(sql, QStringLiteral("name='(\\w+)'\\)")) : byId;
  const QString column = captured(sql, QStringLiteral("\\) and name='(\\w+)'"));
  const auto found = m_state->tables.find(table);
  rs.columns = {QStringLiteral("name"), QStringLiteral("prec")};
  if (found != m_state->tables.end()) {
    if (column.isEmpty()) rs.rows.push_back({table, 0});
    for (const Column& c : found->second) {
      if (!column.isEmpty() && c.name == column) rs.rows.push_back({c.name, c.prec});
    }
  }
  result.resultSets.push_back(rs);
  return result;
}

db::BatchResult FakeCatalogBackend::indexProbe(const QString& sql) const {
  db::ResultSet rs;
  rs.columns = {QStringLiteral("name")};
  const auto found = m_state->indexes.find(captured(sql, QStringLiteral("name='(\\w+)'")));
  if (found != m_state->indexes.end()) rs.rows.push_back({found->first});
  db::BatchResult result;
  result.resultSets.push_back(rs);
  return result;
}

void FakeCatalogBackend::createIndex(const QString& sql) {
  const QString name = captured(sql, QStringLiteral("create\\s+index\\s+(\\w+)"));
  const QString table = captured(sql, QStringLiteral("\\s+on\\s+(\\w+)"));
  if (!m_state->tables.count(table)) throw db::DbError(QStringLiteral("No table ") + table);
  if (m_state->indexes.count(name)) {
    throw db::DbError(QStringLiteral("The index '%1' already exists.").arg(name), 1913);
  }
  m_state->indexes[name] = table;
}

// Takes "name type" from each comma-separated piece of the column list; key clauses and
// the pieces that IDENTITY(1,1) and the key lists split off are not columns.
void FakeCatalogBackend::create(const QString& sql) {
  if (!captured(sql, QStringLiteral("create\\s+(index)\\s")).isEmpty()) return createIndex(sql);
  const QString table = captured(sql, QStringLiteral("create\\s+table\\s+(\\w+)"));
  if (m_state->tables.count(table)) {
    throw db::DbError(
        QStringLiteral("There is already an object named '%1' in the database.").arg(table), 2714);
  }
  // Indexes of a table dropped earlier went with it.
  std::erase_if(m_state->indexes, [&](const auto& index) { return index.second == table; });
  std::vector<Column>& cols = m_state->tables[table];
  QString body = sql.mid(sql.indexOf(QLatin1Char('(')) + 1);
  body.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
  for (const QString& piece : body.split(QLatin1Char(','))) {
    const QStringList words = piece.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 2) continue;
    const QString type = words.at(1).toLower();
    if (words.at(0).compare(QLatin1String("CONSTRAINT"), Qt::CaseInsensitive) == 0) continue;
    if (type == QLatin1String("asc") || type == QLatin1String("desc")) continue;
    cols.push_back({words.at(0).toLower(), precOf(words.at(1))});
  }
}

void FakeCatalogBackend::alter(const QString& sql) {
  const QString table = captured(sql, QStringLiteral("alter\\s+table\\s+(\\w+)"));
  auto found = m_state->tables.find(table);
  if (found == m_state->tables.end()) throw db::DbError(QStringLiteral("No table ") + table);
  const QString altered = captured(sql, QStringLiteral("alter\\s+column\\s+(\\w+)"));
  if (!altered.isEmpty()) {
    for (Column& c : found->second) {
      if (c.name == altered) c.prec = precOf(sql);
    }
    return;
  }
  const QString added = captured(sql, QStringLiteral("\\s+add\\s+(\\w+)"));
  for (const Column& c : found->second) {
    if (c.name == added) throw db::DbError(QStringLiteral("Column names must be unique"), 2705);
  }
  found->second.push_back({added, precOf(sql)});
}

db::TableInfo FakeCatalogBackend::tableInfo(const QString& table) {
  db::TableInfo info;
  info.name = table;
  return info;
}

}  // namespace dt::test
