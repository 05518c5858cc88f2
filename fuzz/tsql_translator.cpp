// The embedded engine's front end on arbitrary text: the tokenizer, the batch parser, the
// query translator and the DDL reader. Any text may be refused with DbError and nothing else
// may happen; what a translation writes for SQLite must be one statement with nothing after it.

#include "db/DbError.h"
#include "db/embedded/BatchParser.h"
#include "db/embedded/ColumnType.h"
#include "db/embedded/DdlParser.h"
#include "db/embedded/EngineClock.h"
#include "db/embedded/QueryTranslator.h"
#include "db/embedded/SchemaCache.h"
#include "db/embedded/TsqlFunctions.h"
#include "db/embedded/TsqlTokenizer.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace dt::db;
using namespace dt::db::embedded;

namespace {

// A few tables of the store, as the engine would have made them.
const char kStoreTables[] =
    "CREATE TABLE P_INVDTL (stno varchar(10) COLLATE tsql NOT NULL, salno varchar(20) COLLATE "
    "tsql NOT NULL, invno varchar(10) COLLATE tsql NOT NULL, saldt datetime, RADM varchar(4) "
    "COLLATE tsql, ikey varchar(20) COLLATE tsql, blDon bit, amt decimal(12,2), PRIMARY KEY "
    "(stno, salno, invno));"
    "CREATE TABLE s_invuplog (serial int IDENTITY(1,1), stno varchar(10) COLLATE tsql, invno "
    "varchar(10) COLLATE tsql, remak nvarchar(50) COLLATE tsql, sts2 int, trndt datetime);"
    "CREATE TABLE m_sysauto2 (macid varchar(6) COLLATE tsql, prgnm varchar(20) COLLATE tsql, "
    "act nvarchar(10) COLLATE tsql, seq int);";

// One in-memory database with the engine's functions, made once.
sqlite3* database() {
  static EngineClock clock;
  static sqlite3* db = [] {
    sqlite3* made = nullptr;
    if (sqlite3_open(":memory:", &made) != SQLITE_OK) std::abort();
    TsqlFunctions::install(made, &clock);
    if (sqlite3_exec(made, kStoreTables, nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
    return made;
  }();
  return db;
}

// SQLite may refuse the text (the engine reports that as an error); when it takes it, the
// text must end with that one statement.
void checkOneStatement(const QString& sql) {
  const QByteArray utf8 = sql.toUtf8();
  sqlite3_stmt* stmt = nullptr;
  const char* tail = nullptr;
  const int rc =
      sqlite3_prepare_v2(database(), utf8.constData(), static_cast<int>(utf8.size()), &stmt, &tail);
  sqlite3_finalize(stmt);
  if (rc != SQLITE_OK || !tail) return;
  const QByteArray rest(tail, utf8.constData() + utf8.size() - tail);
  if (!rest.trimmed().isEmpty()) {
    std::fprintf(stderr, "the translation holds more than one statement:\n%s\n", utf8.constData());
    std::abort();
  }
}

Token word(const char* text) { return Token{TokenKind::Word, QString::fromLatin1(text), false}; }

// "select <tokens[begin, end)>", as the batch runner evaluates SET values and IF conditions.
void translateValue(const std::vector<Token>& tokens, size_t begin, size_t end,
                    SchemaCache& schema) {
  std::vector<Token> select{word("select")};
  select.insert(select.end(), tokens.begin() + static_cast<std::ptrdiff_t>(begin),
                tokens.begin() + static_cast<std::ptrdiff_t>(end));
  QueryTranslator translator(schema);
  checkOneStatement(translator.translate(select, 0, select.size()).sql);
}

// CREATE TABLE as SQLite text; ALTER TABLE ... ADD and ALTER COLUMN read their columns.
void readDdl(const std::vector<Token>& tokens, const BatchStatement& statement) {
  const NodeList nodes = SqlNodeBuilder::build(tokens, statement.begin, statement.end);
  if (nodes.size() < 3 || !nodes[1].is("table")) return;
  if (nodes[0].is("create")) {
    checkOneStatement(DdlParser::parseCreate(nodes, 2).createSql(QStringLiteral("fuzz_new")));
    return;
  }
  QString name;
  const size_t at = DdlParser::readName(nodes, 2, name);
  if (at < nodes.size() && nodes[at].is("add")) {
    for (const NodeList& item :
         SqlNodeBuilder::splitCommas(SqlNodeBuilder::slice(nodes, at + 1, nodes.size()))) {
      const TableDefinition::Column column = DdlParser::parseColumn(item, nullptr);
      checkOneStatement(QStringLiteral("ALTER TABLE p_invdtl ADD COLUMN x ") + column.declared);
    }
  } else if (at + 2 < nodes.size() && nodes[at].is("alter") && nodes[at + 1].is("column")) {
    size_t i = at + 3;
    TableDefinition table;
    table.name = name;
    table.columns.push_back({QStringLiteral("x"), DdlParser::readType(nodes, i), false, {}});
    checkOneStatement(table.createSql(QStringLiteral("fuzz_new")));
  }
}

void translate(const std::vector<Token>& tokens, const BatchStatement& statement,
               SchemaCache& schema) {
  switch (statement.kind) {
    case BatchStatement::Kind::Query: {
      QueryTranslator translator(schema);
      checkOneStatement(translator.translate(tokens, statement.begin, statement.end).sql);
      return;
    }
    case BatchStatement::Kind::Set:
      if (statement.end > statement.begin + 3) {
        translateValue(tokens, statement.begin + 3, statement.end, schema);
      }
      return;
    case BatchStatement::Kind::If:
      translateValue(tokens, statement.begin + 1, statement.conditionEnd, schema);
      for (const BatchStatement& branch : statement.branches) translate(tokens, branch, schema);
      return;
    case BatchStatement::Kind::Ddl:
      return readDdl(tokens, statement);
    default:
      return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text =
      QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  ColumnType::parse(text);  // a declared type as SQLite keeps it
  SchemaCache schema(database());
  try {
    const std::vector<Token> tokens = TsqlTokenizer::tokenize(text);
    for (const BatchStatement& statement : BatchParser::parse(tokens)) {
      try {
        translate(tokens, statement, schema);
      } catch (const DbError&) {
        // A statement the engine refuses; the next one is translated on its own.
      }
    }
  } catch (const DbError&) {
  }
  return 0;
}
