#include "db/embedded/BatchRunner.h"

#include "db/DbError.h"
#include "db/embedded/DateTimeText.h"
#include "db/embedded/EngineClock.h"
#include "db/embedded/ErrorMapper.h"
#include "db/embedded/SchemaCache.h"
#include "db/embedded/SyntaxError.h"
#include "db/embedded/TsqlNumbers.h"

#include <QDeadlineTimer>
#include <cstring>

namespace dt::db::embedded {

namespace {

constexpr int kCacheLimit = 256;

Token word(const char* text) { return Token{TokenKind::Word, QString::fromLatin1(text), false}; }
Token symbol(const char* text) {
  return Token{TokenKind::Symbol, QString::fromLatin1(text), false};
}
Token number(const char* text) {
  return Token{TokenKind::Number, QString::fromLatin1(text), false};
}

QString actionOf(TranslatedQuery::Kind kind) {
  return kind == TranslatedQuery::Kind::Update ? QStringLiteral("UPDATE")
                                               : QStringLiteral("INSERT");
}

int progressHandler(void* deadline) {
  return static_cast<QDeadlineTimer*>(deadline)->hasExpired() ? 1 : 0;
}

}  // namespace

BatchRunner::BatchRunner(sqlite3* db, SchemaCache& schema, EngineClock& clock)
    : m_db(db),
      m_schema(schema),
      m_clock(clock),
      m_translator(schema),
      m_editor(db, schema, [this] { clearCache(); }) {}

BatchRunner::~BatchRunner() {
  clearCache();
  for (sqlite3_stmt* statement : {m_transactionStatements.begin, m_transactionStatements.commit,
                                  m_transactionStatements.rollback}) {
    sqlite3_finalize(statement);
  }
}

void BatchRunner::clearCache() { m_cache.clear(); }

void BatchRunner::exec(sqlite3_stmt*& statement, const char* sql) {
  if (!statement) {
    const int rc =
        sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (rc != SQLITE_OK) throw ErrorMapper::fromSqlite(m_db, rc);
  }
  const int rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE) {
    const DbError error = ErrorMapper::fromSqlite(m_db, rc);
    sqlite3_reset(statement);
    throw error;
  }
  sqlite3_reset(statement);
}

void BatchRunner::beginTransaction() {
  // SQL Server counts nested BEGINs; only the outermost COMMIT ends the transaction.
  if (m_transactionDepth == 0 || sqlite3_get_autocommit(m_db)) {
    exec(m_transactionStatements.begin, "BEGIN");
    m_transactionDepth = 0;
  }
  ++m_transactionDepth;
}

void BatchRunner::commit() {
  if (m_transactionDepth == 0 || sqlite3_get_autocommit(m_db)) {
    m_transactionDepth = 0;
    throw DbError(QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN "
                                 "TRANSACTION."),
                  3902);
  }
  if (m_transactionDepth > 1) {
    --m_transactionDepth;
    return;
  }
  exec(m_transactionStatements.commit, "COMMIT");
  m_transactionDepth = 0;
}

void BatchRunner::rollback() {
  const bool open = m_transactionDepth > 0 && !sqlite3_get_autocommit(m_db);
  m_transactionDepth = 0;
  if (!open) {
    throw DbError(QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN "
                                 "TRANSACTION."),
                  3903);
  }
  exec(m_transactionStatements.rollback, "ROLLBACK");
}

BatchResult BatchRunner::run(const QString& sql, const QVariantList& params, int timeoutSeconds,
                             const RowSink* sink) {
  const ParsedBatch batch = m_parses.parse(sql);
  Run run;
  run.sink = sink;
  run.tokens = &batch.tokens;
  run.params = &params;
  run.layout = batch.layout.get();
  const int markers = run.layout->markersBefore.back();
  if (markers != params.size()) {
    throw DbError(QStringLiteral("The statement has %1 parameter markers but %2 values were given")
                      .arg(markers)
                      .arg(params.size()));
  }
  QDeadlineTimer deadline(static_cast<qint64>(timeoutSeconds) * 1000);
  if (timeoutSeconds > 0) {
    sqlite3_progress_handler(m_db, 1000, progressHandler, &deadline);
  }
  try {
    for (const BatchStatement& statement : batch.layout->statements) runStatement(statement, run);
  } catch (...) {
    sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
    throw;
  }
  sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
  return std::move(run.result);
}

void BatchRunner::runStatement(const BatchStatement& statement, Run& run) {
  const std::vector<Token>& tokens = *run.tokens;
  switch (statement.kind) {
    case BatchStatement::Kind::Query:
      return runQuery(run.layout->shapes.value(statement.begin), tokens, statement.begin,
                      statement.end, run.layout->markersBefore[statement.begin], run);
    case BatchStatement::Kind::Declare:
      return runDeclare(statement, run);
    case BatchStatement::Kind::Set:
      return runSet(statement, run);
    case BatchStatement::Kind::If: {
      const QVariant holds = evaluate(
          {word("select"), word("case"), word("when"), symbol("(")}, statement.begin + 1,
          statement.conditionEnd,
          {symbol(")"), word("then"), number("1"), word("else"), number("0"), word("end")}, run);
      if (holds.toInt() == 1) return runStatement(statement.branches[0], run);
      if (statement.branches.size() > 1) runStatement(statement.branches[1], run);
      return;
    }
    case BatchStatement::Kind::Ddl:
      m_clock.startStatement();
      m_editor.run(tokens, statement.begin, statement.end);
      return;
    case BatchStatement::Kind::Begin:
      return beginTransaction();
    case BatchStatement::Kind::Commit:
      return commit();
    case BatchStatement::Kind::Rollback:
      return rollback();
    case BatchStatement::Kind::NoCount:
      return;
  }
}

BatchRunner::Prepared& BatchRunner::prepare(const StatementShape& shape,
                                            const std::vector<Token>& tokens, size_t begin,
                                            size_t end) {
  auto found = m_cache.constFind(shape);
  if (found != m_cache.constEnd()) return **found;
  auto prepared = std::shared_ptr<Prepared>(new Prepared, [](Prepared* p) {
    sqlite3_finalize(p->stmt);
    delete p;
  });
  prepared->query = m_translator.translate(tokens, begin, end);
  const QByteArray sql = prepared->query.sql.toUtf8();
  const int rc = sqlite3_prepare_v3(m_db, sql.constData(), static_cast<int>(sql.size()),
                                    SQLITE_PREPARE_PERSISTENT, &prepared->stmt, nullptr);
  if (rc != SQLITE_OK) {
    // A statement that stops where more must follow ("select * from") fails near its last
    // word, as on SQL Server, instead of with SQLite's "incomplete input".
    if (end > begin && std::strcmp(sqlite3_errmsg(m_db), "incomplete input") == 0)
      throw incorrectSyntaxNear(tokens[end - 1]);
    throw ErrorMapper::fromSqlite(m_db, rc, actionOf(prepared->query.kind), &m_schema);
  }
  const int count = sqlite3_column_count(prepared->stmt);
  for (int i = 0; i < count; ++i) {
    prepared->columns << QString::fromUtf8(sqlite3_column_name(prepared->stmt, i));
    prepared->kinds.push_back(ValueCodec::kindOf(sqlite3_column_decltype(prepared->stmt, i)));
  }
  if (m_cache.size() >= kCacheLimit) m_cache.clear();
  m_cache.insert(shape, prepared);
  return *prepared;
}

void BatchRunner::bind(Prepared& prepared, const std::vector<Token>& tokens, size_t begin,
                       size_t end, int markerBase, Run& run) {
  std::vector<const QString*> literals;
  for (size_t i = begin; i < end; ++i) {
    if (tokens[i].kind == TokenKind::String) literals.push_back(&tokens[i].text);
  }
  const std::vector<ParamRef>& plan = prepared.query.plan;
  for (size_t k = 0; k < plan.size(); ++k) {
    const int index = static_cast<int>(k) + 1;
    const ParamRef& ref = plan[k];
    switch (ref.source) {
      case ParamRef::Source::Literal: {
        const QByteArray utf8 = literals.at(static_cast<size_t>(ref.index))->toUtf8();
        sqlite3_bind_text(prepared.stmt, index, utf8.constData(), static_cast<int>(utf8.size()),
                          SQLITE_TRANSIENT);
        break;
      }
      case ParamRef::Source::User:
        ValueCodec::bind(prepared.stmt, index, run.params->at(markerBase + ref.index));
        break;
      case ParamRef::Source::Variable: {
        const auto variable = run.variables.constFind(ref.name);
        if (variable == run.variables.constEnd()) {
          throw DbError(QStringLiteral("Must declare the scalar variable \"%1\".").arg(ref.name),
                        137);
        }
        ValueCodec::bind(prepared.stmt, index, variable->value);
        break;
      }
    }
  }
}

void BatchRunner::stepRows(Prepared& prepared, const std::function<void(QVariantList&&)>& take) {
  sqlite3_stmt* stmt = prepared.stmt;
  const int columns = static_cast<int>(prepared.kinds.size());
  try {
    while (true) {
      const int rc = sqlite3_step(stmt);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) {
        throw ErrorMapper::fromSqlite(m_db, rc, actionOf(prepared.query.kind), &m_schema);
      }
      QVariantList row;
      row.reserve(columns);
      for (int i = 0; i < columns; ++i) row.append(ValueCodec::read(stmt, i, prepared.kinds[i]));
      take(std::move(row));
    }
  } catch (...) {
    sqlite3_reset(stmt);
    throw;
  }
  sqlite3_reset(stmt);
}

void BatchRunner::runQuery(const StatementShape& shape, const std::vector<Token>& tokens,
                           size_t begin, size_t end, int markerBase, Run& run) {
  Prepared& prepared = prepare(shape, tokens, begin, end);
  bind(prepared, tokens, begin, end, markerBase, run);
  m_clock.startStatement();
  const TranslatedQuery& query = prepared.query;
  const bool assigning = !query.assignTo.isEmpty();
  const bool returnsRows =
      query.kind == TranslatedQuery::Kind::Select && !assigning && !prepared.columns.isEmpty();
  if (returnsRows && run.sink) {
    const RowSink& sink = *run.sink;
    run.sink = nullptr;  // later result sets are kept as usual
    stepRows(prepared, [&sink](QVariantList&& row) { sink(row); });
  } else if (returnsRows) {
    ResultSet set;
    set.columns = prepared.columns;
    stepRows(prepared, [&set](QVariantList&& row) { set.rows.push_back(std::move(row)); });
    run.result.resultSets.push_back(std::move(set));
  } else {
    QVariantList last;
    stepRows(prepared, [&last](QVariantList&& row) { last = std::move(row); });
    for (int i = 0; assigning && i < query.assignTo.size() && i < last.size(); ++i) {
      assign(run, query.assignTo[i], last[i]);
    }
  }
  if (query.kind != TranslatedQuery::Kind::Select) {
    if (run.result.rowsAffected < 0) run.result.rowsAffected = 0;
    run.result.rowsAffected += sqlite3_changes64(m_db);
  }
}

// Runs "select <prefix> tokens[begin, end) <suffix>" and gives its single value.
QVariant BatchRunner::evaluate(const std::vector<Token>& prefix, size_t begin, size_t end,
                               const std::vector<Token>& suffix, Run& run) {
  std::vector<Token> tokens = prefix;
  tokens.insert(tokens.end(), run.tokens->begin() + static_cast<std::ptrdiff_t>(begin),
                run.tokens->begin() + static_cast<std::ptrdiff_t>(end));
  tokens.insert(tokens.end(), suffix.begin(), suffix.end());
  Prepared& prepared = prepare(statementShape(tokens, 0, tokens.size()), tokens, 0, tokens.size());
  bind(prepared, tokens, 0, tokens.size(), run.layout->markersBefore[begin], run);
  m_clock.startStatement();
  const int rc = sqlite3_step(prepared.stmt);
  QVariant value;
  if (rc == SQLITE_ROW) {
    value = ValueCodec::read(prepared.stmt, 0, prepared.kinds.at(0));
  } else if (rc != SQLITE_DONE) {
    const DbError error = ErrorMapper::fromSqlite(m_db, rc, {}, &m_schema);
    sqlite3_reset(prepared.stmt);
    throw error;
  }
  sqlite3_reset(prepared.stmt);
  return value;
}

void BatchRunner::runDeclare(const BatchStatement& statement, Run& run) {
  const std::vector<Token>& tokens = *run.tokens;
  size_t i = statement.begin + 1;
  while (i < statement.end) {
    if (tokens[i].kind != TokenKind::Variable) {
      throw DbError(QStringLiteral("Incorrect syntax near '%1'.").arg(tokens[i].text), 102);
    }
    const QString name = tokens[i++].text.toLower();
    if (run.variables.contains(name)) {
      throw DbError(QStringLiteral("The variable name '%1' has already been declared. Variable "
                                   "names must be unique within a query batch.")
                        .arg(name),
                    134);
    }
    if (i < statement.end && tokens[i].is("as")) ++i;
    QString typeText;
    while (i < statement.end && !tokens[i].isSymbol("=") && !tokens[i].isSymbol(",")) {
      typeText += tokens[i++].text;
    }
    const ColumnType type = ColumnType::parse(typeText);
    if (type.family == ColumnType::Family::Other)
      SqlWriter::unsupported(QStringLiteral("variable type ") + typeText);
    run.variables.insert(name, Variable{type, QVariant()});
    if (i < statement.end && tokens[i].isSymbol("=")) {
      size_t exprEnd = ++i;
      int depth = 0;
      while (exprEnd < statement.end && !(depth == 0 && tokens[exprEnd].isSymbol(","))) {
        if (tokens[exprEnd].isSymbol("(")) ++depth;
        if (tokens[exprEnd].isSymbol(")")) --depth;
        ++exprEnd;
      }
      assign(run, name, evaluate({word("select")}, i, exprEnd, {}, run));
      i = exprEnd;
    }
    if (i < statement.end && tokens[i].isSymbol(",")) ++i;
  }
}

void BatchRunner::runSet(const BatchStatement& statement, Run& run) {
  const std::vector<Token>& tokens = *run.tokens;
  const size_t at = statement.begin + 1;
  if (at + 2 > statement.end || !tokens[at + 1].isSymbol("=")) {
    SqlWriter::unsupported(QStringLiteral("this form of SET"));
  }
  assign(run, tokens[at].text.toLower(),
         evaluate({word("select")}, at + 2, statement.end, {}, run));
}

// A value takes the variable's declared type, as in SQL Server.
void BatchRunner::assign(Run& run, const QString& name, const QVariant& value) {
  auto variable = run.variables.find(name);
  if (variable == run.variables.end()) {
    throw DbError(QStringLiteral("Must declare the scalar variable \"%1\".").arg(name), 137);
  }
  const ColumnType& type = variable->type;
  QVariant converted = value;
  if (!value.isNull()) {
    switch (type.family) {
      case ColumnType::Family::Integer:
      case ColumnType::Family::Bit:
        if (value.typeId() == QMetaType::QString) {
          const auto whole = TsqlNumbers::parseWhole(value.toString());
          if (!whole) {
            throw DbError(QStringLiteral("Conversion failed when converting the varchar value "
                                         "'%1' to data type %2.")
                              .arg(value.toString(), type.base),
                          245);
          }
          converted = qlonglong(*whole);
        } else {
          converted = qlonglong(value.toDouble());
        }
        if (type.family == ColumnType::Family::Bit) converted = converted.toLongLong() != 0;
        break;
      case ColumnType::Family::Text: {
        QString text = value.typeId() == QMetaType::QDateTime
                           ? DateTimeText::format(value.toDateTime())
                           : value.toString();
        if (type.length > 0 && text.size() > type.length) text.truncate(type.length);
        converted = text;
        break;
      }
      case ColumnType::Family::Decimal:
      case ColumnType::Family::Float:
        converted = value.toDouble();
        break;
      default:
        break;
    }
  }
  variable->value = converted;
}

}  // namespace dt::db::embedded
