#pragma once

#include "db/embedded/SqlWriter.h"
#include "db/embedded/TsqlToken.h"

#include <QStringList>
#include <vector>

namespace dt::db::embedded {

class SchemaCache;

// A query statement in SQLite's dialect.
struct TranslatedQuery {
  enum class Kind { Select, Insert, Update, Delete };
  Kind kind = Kind::Select;
  QString sql;
  std::vector<ParamRef> plan;
  QStringList assignTo;  // select @a = ...: the variables, in select-list order
  QString table;         // the table an INSERT, UPDATE or DELETE changes
};

// Translates one SELECT, INSERT, UPDATE or DELETE statement of T-SQL. The result depends
// only on the statement's shape (its text with literals taken out) and the schema.
class QueryTranslator {
 public:
  explicit QueryTranslator(SchemaCache& schema) : m_schema(schema) {}

  TranslatedQuery translate(const std::vector<Token>& tokens, size_t begin, size_t end);

 private:
  std::vector<const TableSchema*> scopeOf(const std::vector<Token>& tokens, size_t begin,
                                          size_t end);
  void translateSelect(NodeList nodes, SqlWriter& writer, TranslatedQuery& out);
  void translateInsert(const NodeList& nodes, SqlWriter& writer, TranslatedQuery& out);
  void translateUpdate(const NodeList& nodes, SqlWriter& writer, TranslatedQuery& out);
  void translateDelete(const NodeList& nodes, SqlWriter& writer, TranslatedQuery& out);

  SchemaCache& m_schema;
};

}  // namespace dt::db::embedded
