/*
 * Runs the T-SQL schema statements CREATE TABLE, CREATE INDEX, ALTER TABLE (ADD, ALTER COLUMN,
 * DROP COLUMN) and DROP TABLE against SQLite. run reads the statement's nodes and dispatches on
 * its first words. Each handler parses with DdlParser, writes SQLite statements and executes them
 * through exec, which turns SQLite failures into DbError. Multi-step changes run under a
 * Savepoint, so a throw undoes every step. They end in the order remakeRules, release, changed:
 * the row rules are rebuilt inside the savepoint, and only after success is the schema cache
 * cleared and the change callback called.
 */
#include "db/embedded/SchemaEditor.h"

#include "db/DbError.h"
#include "db/embedded/DdlParser.h"
#include "db/embedded/ErrorMapper.h"
#include "db/embedded/SchemaCache.h"
#include "db/embedded/SqlWriter.h"
#include "db/embedded/TableRules.h"

#include <algorithm>

namespace dt::db::embedded {

namespace {

DbError missingTable(const QString& name) {
  return DbError(QStringLiteral("Cannot find the object \"%1\" because it does not exist or you "
                                "do not have permissions.")
                     .arg(name),
                 4902);
}

// Undoes everything of a schema change that fails half-way.
class Savepoint {
 public:
  // The return codes of these savepoint statements are not checked.
  explicit Savepoint(sqlite3* db) : m_db(db) {
    sqlite3_exec(m_db, "SAVEPOINT dt_schema", nullptr, nullptr, nullptr);
  }
  // This runs without release() only when a step threw. ROLLBACK TO undoes the work but leaves the
  // savepoint open, so RELEASE follows to close it.
  ~Savepoint() {
    if (!m_released) {
      sqlite3_exec(m_db, "ROLLBACK TO dt_schema", nullptr, nullptr, nullptr);
      sqlite3_exec(m_db, "RELEASE dt_schema", nullptr, nullptr, nullptr);
    }
  }
  Savepoint(const Savepoint&) = delete;
  Savepoint& operator=(const Savepoint&) = delete;
  void release() {
    sqlite3_exec(m_db, "RELEASE dt_schema", nullptr, nullptr, nullptr);
    m_released = true;
  }

 private:
  sqlite3* m_db;
  bool m_released = false;
};

}  // namespace

SchemaEditor::SchemaEditor(sqlite3* db, SchemaCache& schema, std::function<void()> changed)
    : m_db(db), m_schema(schema), m_changed(std::move(changed)) {}

void SchemaEditor::exec(const QString& sql) {
  const QByteArray utf8 = sql.toUtf8();
  char* message = nullptr;
  // The message text is freed unread; ErrorMapper rebuilds the error from the connection, with the
  // schema cache passed along.
  const int rc = sqlite3_exec(m_db, utf8.constData(), nullptr, nullptr, &message);
  sqlite3_free(message);
  if (rc != SQLITE_OK) throw ErrorMapper::fromSqlite(m_db, rc, {}, &m_schema);
}

// Steps the query once and reports whether it produced a row; the statement is finalized before
// any throw.
bool SchemaEditor::hasRow(const QString& sql) {
  const QByteArray utf8 = sql.toUtf8();
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(m_db, utf8.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
    throw ErrorMapper::fromSqlite(m_db, SQLITE_ERROR);
  }
  const int rc = sqlite3_step(stmt);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    const DbError error = ErrorMapper::fromSqlite(m_db, rc);
    sqlite3_finalize(stmt);
    throw error;
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_ROW;
}

// Clearing first means the callback already sees a cache that reloads from the file.
void SchemaEditor::changed() {
  m_schema.clear();
  if (m_changed) m_changed();
}

void SchemaEditor::run(const std::vector<Token>& tokens, size_t begin, size_t end) {
  const NodeList nodes = SqlNodeBuilder::build(tokens, begin, end);
  // At least two nodes are needed, since every form is told apart by its first two words.
  if (nodes.size() < 2)
    throw DbError(QStringLiteral("Incorrect syntax near '%1'.").arg(nodes[0].token.text), 102);
  if (nodes[0].is("create") && nodes[1].is("table")) return createTable(nodes);
  if (nodes[0].is("create")) {
    // Skips an optional UNIQUE and one optional CLUSTERED or NONCLUSTERED; createIndex gets the
    // position just after INDEX.
    size_t i = 1;
    if (nodes[i].is("unique")) ++i;
    if (i < nodes.size() && (nodes[i].is("clustered") || nodes[i].is("nonclustered"))) ++i;
    if (i < nodes.size() && nodes[i].is("index")) return createIndex(nodes, i + 1);
  }
  if (nodes[0].is("alter") && nodes[1].is("table")) return alterTable(nodes);
  if (nodes[0].is("drop") && nodes[1].is("table")) return dropTable(nodes);
  // Anything else, including CREATE forms other than TABLE or INDEX, goes to unsupported with its
  // first two words in capitals.
  SqlWriter::unsupported(nodes[0].token.text.toUpper() + QLatin1Char(' ') +
                         nodes[1].token.text.toUpper());
}

void SchemaEditor::createTable(const NodeList& nodes) {
  const TableDefinition definition = DdlParser::parseCreate(nodes, 2);
  // find caches a null for the absent name; changed() clears that entry once the table exists.
  if (m_schema.find(definition.name)) {
    throw DbError(QStringLiteral("There is already an object named '%1' in the database.")
                      .arg(definition.name),
                  2714);
  }
  Savepoint savepoint(m_db);
  exec(definition.createSql(definition.name));
  for (const auto& column : definition.columns) {
    const ColumnType type = ColumnType::parse(column.declared);
    if (!type.identity) continue;
    // For each identity column, the identity table is created if needed and given a row for this
    // table whose seq is one increment below the seed: IDENTITY(100,10) stores seq 90 and inc 10.
    exec(TableRules::identityTableSql());
    exec(QStringLiteral("INSERT OR REPLACE INTO %1 (tbl, seq, inc) VALUES (%2, %3, %4)")
             .arg(QLatin1String(TableRules::kIdentityTable), TableRules::literal(definition.name))
             .arg(type.seed - type.increment)
             .arg(type.increment));
  }
  // Rules are made inside the savepoint, so a failure here also removes the new table.
  remakeRules(definition.name);
  savepoint.release();
  changed();
}

void SchemaEditor::createIndex(const NodeList& nodes, size_t at) {
  QString name;
  size_t i = DdlParser::readName(nodes, at, name);
  // The only accepted form is an index name, ON, a table name, and one parenthesized column group
  // with nothing after it.
  if (i >= nodes.size() || !nodes[i].is("on"))
    SqlWriter::unsupported(QStringLiteral("this form of CREATE INDEX"));
  QString table;
  i = DdlParser::readName(nodes, i + 1, table);
  if (i + 1 != nodes.size() || nodes[i].kind != SqlNode::Kind::Group) {
    SqlWriter::unsupported(QStringLiteral("CREATE INDEX options"));
  }
  QStringList columns;
  for (const QString& c : DdlParser::keyColumns(nodes[i])) columns << SqlWriter::quote(c);
  // nodes[1] is the word after CREATE, so UNIQUE is recognized only in that place. This single
  // statement runs without a savepoint and leaves the row rules as they are.
  exec(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
           .arg(nodes[1].is("unique") ? QStringLiteral("UNIQUE ") : QString(),
                SqlWriter::quote(name), SqlWriter::quote(table), columns.join(QLatin1Char(','))));
  changed();
}

void SchemaEditor::alterTable(const NodeList& nodes) {
  QString name;
  size_t i = DdlParser::readName(nodes, 2, name);
  const TableSchema* table = m_schema.find(name);
  if (!table) throw missingTable(name);
  // A copy is taken because the handlers below call remakeRules and changed, which clear the cache
  // and free the TableSchema that table points to.
  const TableSchema snapshot = *table;
  if (i < nodes.size() && nodes[i].is("add")) {
    return addColumns(snapshot, SqlNodeBuilder::slice(nodes, i + 1, nodes.size()));
  }
  if (i + 1 < nodes.size() && nodes[i].is("alter") && nodes[i + 1].is("column")) {
    return alterColumn(snapshot, SqlNodeBuilder::slice(nodes, i + 2, nodes.size()));
  }
  // DROP COLUMN needs at least one node after COLUMN. Each comma-separated part must be a single
  // name, and all the drops share one savepoint.
  if (i + 2 < nodes.size() && nodes[i].is("drop") && nodes[i + 1].is("column")) {
    Savepoint savepoint(m_db);
    for (const NodeList& part :
         SqlNodeBuilder::splitCommas(SqlNodeBuilder::slice(nodes, i + 2, nodes.size()))) {
      if (part.size() != 1 || !part[0].isName())
        SqlWriter::unsupported(QStringLiteral("this form of DROP COLUMN"));
      exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2")
               .arg(SqlWriter::quote(snapshot.name), SqlWriter::quote(part[0].token.text)));
    }
    remakeRules(snapshot.name);
    savepoint.release();
    return changed();
  }
  SqlWriter::unsupported(QStringLiteral("this form of ALTER TABLE"));
}

void SchemaEditor::addColumns(const TableSchema& table, const NodeList& items) {
  Savepoint savepoint(m_db);
  for (const NodeList& item : SqlNodeBuilder::splitCommas(items)) {
    const TableDefinition::Column column = DdlParser::parseColumn(item, nullptr);
    const ColumnType type = ColumnType::parse(column.declared);
    if (type.identity) SqlWriter::unsupported(QStringLiteral("adding an IDENTITY column"));
    // Duplicates are checked only against the columns that existed before the statement. This
    // check and the NOT NULL check both throw inside the savepoint, which undoes columns added by
    // earlier items.
    if (table.column(column.name)) {
      throw DbError(QStringLiteral("Column names in each table must be unique. Column name '%1' "
                                   "in table '%2' is specified more than once.")
                        .arg(column.name, table.name),
                    2705);
    }
    // A NOT NULL column needs a default, because rows that already exist would otherwise hold
    // NULL.
    if (column.notNull && column.defaultSql.isEmpty()) {
      throw DbError(QStringLiteral("ALTER TABLE only allows columns to be added that can contain "
                                   "nulls, or have a DEFAULT definition specified."),
                    4901);
    }
    QString sql =
        QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
            .arg(SqlWriter::quote(table.name), SqlWriter::quote(column.name), column.declared);
    if (type.isText()) sql += QStringLiteral(" COLLATE tsql");
    if (column.notNull) sql += QStringLiteral(" NOT NULL");
    if (!column.defaultSql.isEmpty()) sql += QStringLiteral(" DEFAULT ") + column.defaultSql;
    exec(sql);
  }
  remakeRules(table.name);
  savepoint.release();
  changed();
}

void SchemaEditor::alterColumn(const TableSchema& table, const NodeList& item) {
  if (item.empty() || !item[0].isName())
    SqlWriter::unsupported(QStringLiteral("this form of ALTER COLUMN"));
  const ColumnSchema* old = table.column(item[0].token.text);
  if (!old) {
    throw DbError(QStringLiteral("ALTER TABLE ALTER COLUMN failed because column '%1' does not "
                                 "exist in table '%2'.")
                      .arg(item[0].token.text, table.name),
                  4924);
  }
  size_t i = 1;
  const QString declared = DdlParser::readType(item, i);
  bool notNull = false;
  // Nullability is optional; leaving it out makes the column nullable, whatever it was before.
  if (i + 1 < item.size() && item[i].is("not") && item[i + 1].is("null")) {
    notNull = true;
    i += 2;
  } else if (i < item.size() && item[i].is("null")) {
    ++i;
  }
  if (i != item.size()) SqlWriter::unsupported(QStringLiteral("ALTER COLUMN options"));
  TableDefinition definition;
  definition.name = table.name;
  definition.keyName = table.keyName;
  std::vector<std::pair<int, QString>> key;
  // Every column is copied with its declared type, nullability and default; only the altered
  // column takes the new type and nullability.
  for (const ColumnSchema& c : table.columns) {
    TableDefinition::Column column{c.name, c.declared, c.notNull, c.defaultSql};
    if (&c == old) {
      column.declared = declared;
      column.notNull = notNull;
    }
    definition.columns.push_back(column);
    if (c.keyOrder > 0) key.emplace_back(c.keyOrder, c.name);
  }
  // Sorting on keyOrder restores the key's order: (2,'b') and (1,'a') give keyColumns a, b.
  std::sort(key.begin(), key.end());
  for (const auto& k : key) definition.keyColumns << k.second;
  rebuild(table, definition, old->name);
}

// SQLite cannot change a column's type in place: the table is made anew under a temporary
// name with the new type, the rows are copied over, and the new table takes the old name.
void SchemaEditor::rebuild(const TableSchema& table, const TableDefinition& definition,
                           const QString& changedColumn) {
  const QString quotedTable = SqlWriter::quote(table.name);
  const QString quotedColumn = SqlWriter::quote(changedColumn);
  QString spec;
  bool notNull = false;
  for (const auto& c : definition.columns) {
    // The new type's ruleSpec is used to convert the altered column's existing values; an empty
    // spec copies them unchanged.
    if (c.name == changedColumn) {
      spec = ColumnType::parse(c.declared).ruleSpec();
      notNull = c.notNull;
    }
  }
  // Index texts are read before the old table is dropped, since DROP TABLE removes its indexes.
  // sql IS NOT NULL leaves out indexes SQLite made itself, which have no text.
  QStringList indexes;
  {
    const QByteArray sql = QStringLiteral(
                               "SELECT sql FROM sqlite_master WHERE type = 'index' AND "
                               "tbl_name = %1 AND sql IS NOT NULL")
                               .arg(TableRules::literal(table.name))
                               .toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK) {
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        indexes << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
      }
    }
    sqlite3_finalize(stmt);
  }
  Savepoint savepoint(m_db);
  // The NULL check runs before copying, so making a column that holds nulls NOT NULL fails with
  // 515 and no data is moved.
  if (notNull && hasRow(QStringLiteral("SELECT 1 FROM %1 WHERE %2 IS NULL LIMIT 1")
                            .arg(quotedTable, quotedColumn))) {
    throw DbError(QStringLiteral("Cannot insert the value NULL into column '%1', table '%2'; "
                                 "column does not allow nulls. UPDATE fails.")
                      .arg(changedColumn, table.name),
                  515);
  }
  QStringList columns;
  QStringList sources;
  for (const auto& c : definition.columns) {
    columns << SqlWriter::quote(c.name);
    // tsql_fix applies the new type's rule to each value as it is copied. A value it rejects
    // raises that rule's error, the INSERT fails and the savepoint undoes the rebuild; changing a
    // column to a width-3 text type stops on 'abcd'.
    sources << (c.name == changedColumn && !spec.isEmpty()
                    ? QStringLiteral("tsql_fix(%1, '%2')").arg(quotedColumn, spec)
                    : SqlWriter::quote(c.name));
  }
  const QString temporary = QStringLiteral("dt_engine_rebuild");
  exec(definition.createSql(temporary));
  exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
           .arg(SqlWriter::quote(temporary), columns.join(QLatin1Char(',')),
                sources.join(QLatin1Char(',')), quotedTable));
  exec(QStringLiteral("DROP TABLE %1").arg(quotedTable));
  exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(SqlWriter::quote(temporary), quotedTable));
  // Indexes are recreated only after the rename, so their ON clauses name the table that now
  // exists.
  for (const QString& index : indexes) exec(index);
  remakeRules(table.name);
  savepoint.release();
  changed();
}

void SchemaEditor::dropTable(const NodeList& nodes) {
  Savepoint savepoint(m_db);
  for (const NodeList& part :
       SqlNodeBuilder::splitCommas(SqlNodeBuilder::slice(nodes, 2, nodes.size()))) {
    QString name;
    if (DdlParser::readName(part, 0, name) != part.size())
      SqlWriter::unsupported(QStringLiteral("DROP TABLE options"));
    const TableSchema* table = m_schema.find(name);
    if (!table) {
      throw DbError(QStringLiteral("Cannot drop the table '%1', because it does not exist or you "
                                   "do not have permission.")
                        .arg(name),
                    3701);
    }
    const QString stored = table->name;
    exec(QStringLiteral("DROP TABLE %1").arg(SqlWriter::quote(stored)));
    // The identity row is deleted only when the identity table exists; find is asked for that
    // table after the drop.
    if (m_schema.find(QLatin1String(TableRules::kIdentityTable))) {
      exec(QStringLiteral("DELETE FROM %1 WHERE tbl = %2")
               .arg(QLatin1String(TableRules::kIdentityTable), TableRules::literal(stored)));
    }
    // Clearing after each drop makes the next find read the file again, so a name listed twice
    // fails with 3701 the second time instead of being served from the cache.
    m_schema.clear();
  }
  savepoint.release();
  changed();
}

void SchemaEditor::remakeRules(const QString& table) {
  // The cache is cleared first so the rules are built from the table as it now stands in the file;
  // a table that no longer exists gets no rules.
  m_schema.clear();
  const TableSchema* schema = m_schema.find(table);
  if (!schema) return;
  for (const QString& sql : TableRules::createSql(*schema)) exec(sql);
}

}  // namespace dt::db::embedded
