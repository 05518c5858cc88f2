#include "db/embedded/SchemaCache.h"

#include "db/DbError.h"
#include "db/embedded/TsqlTokenizer.h"

namespace dt::db::embedded {

namespace {

QString columnText(sqlite3_stmt* stmt, int i) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
  return QString::fromUtf8(text, sqlite3_column_bytes(stmt, i));
}

// The name after CONSTRAINT in front of PRIMARY KEY in a CREATE TABLE text.
QString keyNameOf(const QString& createSql) {
  // A CREATE text that fails to tokenize yields an empty key name rather than an error.
  std::vector<Token> tokens;
  try {
    tokens = TsqlTokenizer::tokenize(createSql);
  } catch (const DbError&) {
    return {};
  }
  for (size_t i = 0; i + 2 < tokens.size(); ++i) {
    if (tokens[i].is("constraint") && tokens[i + 1].isName() && tokens[i + 2].is("primary")) {
      return tokens[i + 1].text;
    }
  }
  return {};
}

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
      throw DbError(QString::fromUtf8(sqlite3_errmsg(db)));
    }
  }
  ~Statement() { sqlite3_finalize(m_stmt); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return m_stmt; }

 private:
  sqlite3_stmt* m_stmt = nullptr;
};

}  // namespace

// Matches without regard to case and returns the first matching column.
const ColumnSchema* TableSchema::column(const QString& wanted) const {
  for (const ColumnSchema& c : columns) {
    if (c.name.compare(wanted, Qt::CaseInsensitive) == 0) return &c;
  }
  return nullptr;
}

const ColumnSchema* TableSchema::identity() const {
  for (const ColumnSchema& c : columns) {
    if (c.type.identity) return &c;
  }
  return nullptr;
}

const TableSchema* SchemaCache::find(const QString& name) {
  const QString key = name.toLower();
  auto it = m_tables.find(key);
  // A returned pointer stays valid until clear() drops the shared pointers, so callers that clear
  // the cache must first copy what they still need.
  if (it == m_tables.end()) it = m_tables.insert(key, load(name));
  return it.value().get();
}

std::shared_ptr<TableSchema> SchemaCache::load(const QString& name) {
  const QByteArray utf8 = name.toUtf8();
  Statement master(m_db,
                   "SELECT name, sql FROM main.sqlite_master WHERE type = 'table' AND "
                   "name = ?1 COLLATE NOCASE");
  sqlite3_bind_text(master.get(), 1, utf8.constData(), static_cast<int>(utf8.size()),
                    SQLITE_TRANSIENT);
  // Only the first matching row is used. No row gives a null result, which find stores as well.
  if (sqlite3_step(master.get()) != SQLITE_ROW) return nullptr;
  auto table = std::make_shared<TableSchema>();
  table->name = columnText(master.get(), 0);
  table->keyName = keyNameOf(columnText(master.get(), 1));

  Statement info(m_db, "SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?1)");
  const QByteArray stored = table->name.toUtf8();
  sqlite3_bind_text(info.get(), 1, stored.constData(), static_cast<int>(stored.size()),
                    SQLITE_TRANSIENT);
  while (sqlite3_step(info.get()) == SQLITE_ROW) {
    ColumnSchema column;
    column.name = columnText(info.get(), 0);
    column.declared = columnText(info.get(), 1);
    column.type = ColumnType::parse(column.declared);
    column.notNull = sqlite3_column_int(info.get(), 2) != 0;
    if (sqlite3_column_type(info.get(), 3) != SQLITE_NULL)
      column.defaultSql = columnText(info.get(), 3);
    column.keyOrder = sqlite3_column_int(info.get(), 4);
    table->columns.push_back(std::move(column));
  }
  return table;
}

}  // namespace dt::db::embedded
