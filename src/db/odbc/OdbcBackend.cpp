#include "db/odbc/OdbcBackend.h"

#include "db/DbError.h"
#include "db/odbc/OdbcConnectionString.h"
#include "db/odbc/OdbcDefaults.h"
#include "db/odbc/OdbcDiagnostics.h"
#include "db/odbc/OdbcHandle.h"
#include "db/odbc/OdbcParameters.h"
#include "db/odbc/OdbcResultReader.h"
#include "db/odbc/OdbcText.h"

#include <algorithm>

namespace dt::db {

struct OdbcBackend::Impl {
  OdbcHandle environment;
  OdbcHandle connection;
  bool connected = false;
  bool inTransaction = false;
};

namespace {

SQLPOINTER integerAttribute(int value) {
  return reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(std::max(value, 0)));
}

void checkStatement(SQLRETURN rc, SQLHSTMT statement, const char* call) {
  OdbcDiagnostics::check(rc, SQL_HANDLE_STMT, statement, call);
}

void checkConnection(SQLRETURN rc, SQLHDBC connection, const char* call) {
  OdbcDiagnostics::check(rc, SQL_HANDLE_DBC, connection, call);
}

// Adds what one result of a batch produced: its rows, or the rows it changed. Rows go to
// `sink` instead while it is set, and the sink is then spent.
void collectResult(SQLHSTMT statement, BatchResult& result, const RowSink*& sink) {
  SQLSMALLINT columns = 0;
  checkStatement(SQLNumResultCols(statement, &columns), statement, "SQLNumResultCols");
  if (columns > 0 && sink) {
    OdbcResultReader(statement).readEachRow(*sink);
    sink = nullptr;
    return;
  }
  if (columns > 0) {
    result.resultSets.push_back(OdbcResultReader(statement).read());
    return;
  }
  SQLLEN changed = -1;
  checkStatement(SQLRowCount(statement, &changed), statement, "SQLRowCount");
  if (changed >= 0) result.rowsAffected = std::max(result.rowsAffected, 0LL) + changed;
}

// "dbo.[my.table]" -> schema "dbo", table "my.table": dots inside brackets are data.
std::pair<QString, QString> splitTableName(const QString& table) {
  QStringList parts{QString()};
  bool bracketed = false;
  const QString text = table.trimmed();
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (bracketed && c == QLatin1Char(']')) {
      if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char(']')) {
        parts.last() += c;
        ++i;
      } else {
        bracketed = false;
      }
    } else if (!bracketed && c == QLatin1Char('[')) {
      bracketed = true;
    } else if (!bracketed && c == QLatin1Char('.')) {
      parts << QString();
    } else {
      parts.last() += c;
    }
  }
  const QString schema = parts.size() >= 2 ? parts.at(parts.size() - 2).trimmed() : QString();
  return {schema, parts.last().trimmed()};
}

}  // namespace

OdbcBackend::OdbcBackend(ConnectionSettings settings) : m_settings(std::move(settings)) {}

OdbcBackend::~OdbcBackend() { close(); }

void OdbcBackend::open() {
  close();
  auto impl = std::make_unique<Impl>();
  impl->environment = OdbcHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE);
  SQLHENV environment = impl->environment.get();
  OdbcDiagnostics::check(SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION,
                                       reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
                         SQL_HANDLE_ENV, environment, "SQLSetEnvAttr");
  impl->connection = OdbcHandle(SQL_HANDLE_DBC, environment);
  SQLHDBC connection = impl->connection.get();
  // Both bound the wait for an unreachable or silent server; a driver that knows only one
  // of them refuses the other, which changes nothing.
  const SQLPOINTER timeout = integerAttribute(m_settings.loginTimeoutSeconds);
  SQLSetConnectAttr(connection, SQL_ATTR_LOGIN_TIMEOUT, timeout, SQL_IS_UINTEGER);
  SQLSetConnectAttr(connection, SQL_ATTR_CONNECTION_TIMEOUT, timeout, SQL_IS_UINTEGER);

  QString connectionString;
  try {
    connectionString = OdbcConnectionString::build(m_settings);
  } catch (const DbError& e) {
    OdbcDiagnostics refusal;
    refusal.message = e.message();
    throw openFailure(refusal);
  }
  OdbcText text(connectionString);
  const SQLRETURN rc =
      DT_ODBC_FN(SQLDriverConnect)(connection, nullptr, text.data(), text.shortLength(), nullptr, 0,
                                   nullptr, SQL_DRIVER_NOPROMPT);
  if (!SQL_SUCCEEDED(rc)) throw openFailure(OdbcDiagnostics::read(SQL_HANDLE_DBC, connection));
  impl->connected = true;
  m_impl = std::move(impl);
}

DbError OdbcBackend::openFailure(const OdbcDiagnostics& diag) const {
  QString reason = diag.message;
  if (reason.isEmpty()) reason = QStringLiteral("ODBC 驅動程式未說明原因");
  // Drivers do not echo the password, but a message that reaches a log must never hold it.
  if (m_settings.password.size() >= 3) {
    reason.replace(m_settings.password, QStringLiteral("***"));
  }
  const QString message = QStringLiteral("無法連線到資料庫伺服器 %1 的資料庫 %2（%3）：%4")
                              .arg(m_settings.server, m_settings.database,
                                   OdbcConnectionString::driver(m_settings), reason);
  return DbError(message, diag.nativeCode, diag.sqlState);
}

void OdbcBackend::close() {
  if (!m_impl) return;
  SQLHDBC connection = m_impl->connection.get();
  if (m_impl->connected) {
    // An open transaction is not left to the driver's whim: it is rolled back.
    if (m_impl->inTransaction) SQLEndTran(SQL_HANDLE_DBC, connection, SQL_ROLLBACK);
    SQLDisconnect(connection);
  }
  m_impl.reset();
}

bool OdbcBackend::isOpen() const { return m_impl && m_impl->connected; }

void* OdbcBackend::connectionHandle() const {
  if (!isOpen()) throw DbError(QStringLiteral("資料庫連線尚未開啟"));
  return m_impl->connection.get();
}

BatchResult OdbcBackend::execute(const QString& sql, const QVariantList& params,
                                 int timeoutSeconds) {
  return runBatch(sql, params, timeoutSeconds, nullptr);
}

void OdbcBackend::executeEachRow(const QString& sql, const QVariantList& params,
                                 const RowSink& sink, int timeoutSeconds) {
  runBatch(sql, params, timeoutSeconds, &sink);
}

BatchResult OdbcBackend::runBatch(const QString& sql, const QVariantList& params,
                                  int timeoutSeconds, const RowSink* sink) {
  OdbcHandle handle(SQL_HANDLE_STMT, connectionHandle());
  SQLHSTMT statement = handle.get();
  if (timeoutSeconds > 0) {
    checkStatement(SQLSetStmtAttr(statement, SQL_ATTR_QUERY_TIMEOUT,
                                  integerAttribute(timeoutSeconds), SQL_IS_UINTEGER),
                   statement, "SQLSetStmtAttr");
  }
  OdbcParameters parameters;
  parameters.bind(statement, params);
  OdbcText text(sql);
  SQLRETURN rc = DT_ODBC_FN(SQLExecDirect)(statement, text.data(), text.length());
  checkStatement(rc, statement, "SQLExecDirect");
  BatchResult result;
  // Every result of the batch is read: an error in a later statement surfaces only here.
  for (;;) {
    collectResult(statement, result, sink);
    rc = SQLMoreResults(statement);
    if (rc == SQL_NO_DATA) break;
    checkStatement(rc, statement, "SQLMoreResults");
  }
  return result;
}

ResultSet OdbcBackend::catalog(const QString& schema, const QString& table, bool primaryKeys) {
  OdbcHandle handle(SQL_HANDLE_STMT, connectionHandle());
  SQLHSTMT statement = handle.get();
  OdbcText schemaText(schema);
  OdbcText tableText(table);
  OdbcChar* schemaData = schema.isEmpty() ? nullptr : schemaText.data();
  const SQLSMALLINT schemaLength = schema.isEmpty() ? 0 : schemaText.shortLength();
  SQLRETURN rc = 0;
  if (primaryKeys) {
    rc = DT_ODBC_FN(SQLPrimaryKeys)(statement, nullptr, 0, schemaData, schemaLength,
                                    tableText.data(), tableText.shortLength());
  } else {
    rc = DT_ODBC_FN(SQLColumns)(statement, nullptr, 0, schemaData, schemaLength, tableText.data(),
                                tableText.shortLength(), nullptr, 0);
  }
  checkStatement(rc, statement, primaryKeys ? "SQLPrimaryKeys" : "SQLColumns");
  return OdbcResultReader(statement).read();
}

TableInfo OdbcBackend::tableInfo(const QString& table) {
  const auto [schema, name] = splitTableName(table);
  // The table name is a search pattern to SQLColumns ("_" matches any character), so
  // only the rows of the one table asked for count, from the first schema that has it.
  const ResultSet columns = catalog(schema, name, false);
  constexpr int kSchema = 1, kTable = 2, kColumn = 3, kTypeName = 5;
  TableInfo info;
  QString foundSchema;
  for (const QVariantList& row : columns.rows) {
    if (row.size() <= kTypeName) continue;
    const QString rowTable = row.at(kTable).toString();
    if (rowTable.compare(name, Qt::CaseInsensitive) != 0) continue;
    if (info.columns.empty()) {
      info.name = rowTable;
      foundSchema = row.at(kSchema).toString();
    } else if (row.at(kSchema).toString() != foundSchema) {
      continue;
    }
    ColumnInfo column;
    column.name = row.at(kColumn).toString();
    column.identity =
        row.at(kTypeName).toString().contains(QStringLiteral("identity"), Qt::CaseInsensitive);
    info.columns.push_back(column);
  }
  if (info.columns.empty()) throw DbError(QStringLiteral("資料表不存在：%1").arg(table));
  markPrimaryKey(foundSchema, info);
  return info;
}

void OdbcBackend::markPrimaryKey(const QString& schema, TableInfo& info) {
  constexpr int kColumn = 3;
  bool any = false;
  for (const QVariantList& row : catalog(schema, info.name, true).rows) {
    if (row.size() <= kColumn) continue;
    for (ColumnInfo& column : info.columns) {
      if (column.name.compare(row.at(kColumn).toString(), Qt::CaseInsensitive) == 0) {
        column.primaryKey = true;
        any = true;
      }
    }
  }
  if (any && isSqliteOdbcDriver(OdbcConnectionString::driver(m_settings))) {
    markSqliteAutoincrement(info);
  }
}

// The SQLite driver reports an AUTOINCREMENT key as a plain INTEGER. Such a key is the
// table's only key column and numbers new rows itself, as an identity column does.
void OdbcBackend::markSqliteAutoincrement(TableInfo& info) {
  const BatchResult result =
      execute(QStringLiteral("select sql from sqlite_master where type = 'table' and name = ?"),
              {info.name}, 0);
  if (result.resultSets.empty() || result.resultSets.front().rows.empty()) return;
  const QString ddl = result.resultSets.front().rows.front().value(0).toString();
  if (!ddl.contains(QStringLiteral("autoincrement"), Qt::CaseInsensitive)) return;
  for (ColumnInfo& column : info.columns) {
    if (column.primaryKey) column.identity = true;
  }
}

void OdbcBackend::beginTransaction() {
  SQLHDBC connection = connectionHandle();
  checkConnection(
      SQLSetConnectAttr(connection, SQL_ATTR_AUTOCOMMIT,
                        reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), SQL_IS_UINTEGER),
      connection, "SQLSetConnectAttr");
  m_impl->inTransaction = true;
}

void OdbcBackend::endTransaction(bool commit) {
  SQLHDBC connection = connectionHandle();
  checkConnection(SQLEndTran(SQL_HANDLE_DBC, connection, commit ? SQL_COMMIT : SQL_ROLLBACK),
                  connection, "SQLEndTran");
  m_impl->inTransaction = false;
  checkConnection(
      SQLSetConnectAttr(connection, SQL_ATTR_AUTOCOMMIT,
                        reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), SQL_IS_UINTEGER),
      connection, "SQLSetConnectAttr");
}

void OdbcBackend::commit() { endTransaction(true); }
void OdbcBackend::rollback() { endTransaction(false); }

}  // namespace dt::db
