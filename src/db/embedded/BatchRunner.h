#pragma once

#include "db/Backend.h"
#include "db/ResultSet.h"
#include "db/embedded/BatchParseCache.h"
#include "db/embedded/BatchParser.h"
#include "db/embedded/ColumnType.h"
#include "db/embedded/QueryTranslator.h"
#include "db/embedded/SchemaEditor.h"
#include "db/embedded/ValueCodec.h"

#include <sqlite3.h>

#include <QHash>
#include <QVariantList>
#include <functional>
#include <memory>

namespace dt::db::embedded {

class SchemaCache;
struct EngineClock;

// The batch interpreter: runs the statements of a batch one after the other, keeps its
// variables (bound to the statements as parameters), evaluates IF conditions, and keeps the
// translated, prepared statements keyed by their shape so that a statement seen before
// costs a lookup and a bind.
class BatchRunner {
 public:
  BatchRunner(sqlite3* db, SchemaCache& schema, EngineClock& clock);
  ~BatchRunner();

  // With a sink, the rows of the batch's first result set go to it as they are stepped
  // instead of into the result.
  BatchResult run(const QString& sql, const QVariantList& params, int timeoutSeconds,
                  const RowSink* sink = nullptr);
  void clearCache();

  void beginTransaction();
  void commit();
  void rollback();

 private:
  struct Prepared {
    TranslatedQuery query;
    sqlite3_stmt* stmt = nullptr;
    QStringList columns;
    std::vector<ValueCodec::Kind> kinds;
  };
  struct Variable {
    ColumnType type;
    QVariant value;
  };
  struct Run {
    const std::vector<Token>* tokens = nullptr;
    const QVariantList* params = nullptr;
    const BatchLayout* layout = nullptr;
    BatchResult result;
    QHash<QString, Variable> variables;
    const RowSink* sink = nullptr;  // until the first result set has gone to it
  };

  void runStatement(const BatchStatement& statement, Run& run);
  // Steps a bound statement to its end, handing each row to `take`; the statement is reset
  // whatever happens.
  void stepRows(Prepared& prepared, const std::function<void(QVariantList&&)>& take);
  void runQuery(const StatementShape& shape, const std::vector<Token>& tokens, size_t begin,
                size_t end, int markerBase, Run& run);
  QVariant evaluate(const std::vector<Token>& prefix, size_t begin, size_t end,
                    const std::vector<Token>& suffix, Run& run);
  void runDeclare(const BatchStatement& statement, Run& run);
  void runSet(const BatchStatement& statement, Run& run);
  void assign(Run& run, const QString& name, const QVariant& value);
  // The statement tokens[begin, end) of the given shape, translated and prepared once.
  Prepared& prepare(const StatementShape& shape, const std::vector<Token>& tokens, size_t begin,
                    size_t end);
  void bind(Prepared& prepared, const std::vector<Token>& tokens, size_t begin, size_t end,
            int markerBase, Run& run);
  // Runs one of the transaction statements, prepared on its first use.
  void exec(sqlite3_stmt*& statement, const char* sql);

  sqlite3* m_db;
  SchemaCache& m_schema;
  EngineClock& m_clock;
  BatchParseCache m_parses;
  QueryTranslator m_translator;
  SchemaEditor m_editor;
  QHash<StatementShape, std::shared_ptr<Prepared>> m_cache;
  int m_transactionDepth = 0;
  struct {
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
  } m_transactionStatements;
};

}  // namespace dt::db::embedded
