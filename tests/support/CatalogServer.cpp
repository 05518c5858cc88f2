#include "support/CatalogServer.h"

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

CatalogServer::CatalogServer() {
  strict = true;
  scripts.push_back([this](const QString& sql) { return answer(sql); });
}

void CatalogServer::addTable(const QString& table, const QStringList& columns) {
  std::vector<Column>& cols = catalog[table.toLower()];
  for (const QString& c : columns) {
    const int paren = c.indexOf(QLatin1Char('('));
    cols.push_back({(paren < 0 ? c : c.left(paren)).toLower(), precOf(c)});
  }
}

std::optional<db::BatchResult> CatalogServer::answer(const QString& sql) {
  const QString head = sql.trimmed().section(QLatin1Char(' '), 0, 0).toLower();
  if (head == QLatin1String("select")) return probe(sql);
  if (head == QLatin1String("create")) {
    create(sql);
  } else if (head == QLatin1String("alter")) {
    alter(sql);
  } else {
    return std::nullopt;
  }
  db::BatchResult none;
  none.rowsAffected = -1;
  return none;
}

db::BatchResult CatalogServer::probe(const QString& sql) const {
  db::BatchResult result;
  db::ResultSet rs;
  if (sql.contains(QLatin1String("sysindexes"))) return indexProbe(sql);
  const QString byId = captured(sql, QStringLiteral("object_id\\('(\\w+)'\\)"));
  const QString table = byId.isEmpty() ? captured(sql, QStringLiteral("name='(\\w+)'\\)")) : byId;
  const QString column = captured(sql, QStringLiteral("\\) and name='(\\w+)'"));
  const auto found = catalog.find(table);
  rs.columns = {QStringLiteral("name"), QStringLiteral("prec")};
  if (found != catalog.end()) {
    if (column.isEmpty()) rs.rows.push_back({table, 0});
    for (const Column& c : found->second) {
      if (!column.isEmpty() && c.name == column) rs.rows.push_back({c.name, c.prec});
    }
  }
  result.resultSets.push_back(rs);
  return result;
}

db::BatchResult CatalogServer::indexProbe(const QString& sql) const {
  db::ResultSet rs;
  rs.columns = {QStringLiteral("name")};
  const auto found = indexes.find(captured(sql, QStringLiteral("name='(\\w+)'")));
  if (found != indexes.end()) rs.rows.push_back({found->first});
  db::BatchResult result;
  result.resultSets.push_back(rs);
  return result;
}

void CatalogServer::createIndex(const QString& sql) {
  const QString name = captured(sql, QStringLiteral("create\\s+index\\s+(\\w+)"));
  const QString table = captured(sql, QStringLiteral("\\s+on\\s+(\\w+)"));
  if (!catalog.count(table)) throw db::DbError(QStringLiteral("No table ") + table);
  if (indexes.count(name)) {
    throw db::DbError(QStringLiteral("The index '%1' already exists.").arg(name), 1913);
  }
  indexes[name] = table;
}

// Takes "name type" from each comma-separated piece of the column list; key clauses and
// the pieces that IDENTITY(1,1) and the key lists split off are not columns.
void CatalogServer::create(const QString& sql) {
  if (!captured(sql, QStringLiteral("create\\s+(index)\\s")).isEmpty()) return createIndex(sql);
  const QString table = captured(sql, QStringLiteral("create\\s+table\\s+(\\w+)"));
  if (catalog.count(table)) {
    throw db::DbError(
        QStringLiteral("There is already an object named '%1' in the database.").arg(table), 2714);
  }
  // Indexes of a table dropped earlier went with it.
  std::erase_if(indexes, [&](const auto& index) { return index.second == table; });
  std::vector<Column>& cols = catalog[table];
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

void CatalogServer::alter(const QString& sql) {
  const QString table = captured(sql, QStringLiteral("alter\\s+table\\s+(\\w+)"));
  auto found = catalog.find(table);
  if (found == catalog.end()) throw db::DbError(QStringLiteral("No table ") + table);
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

}  // namespace dt::test
