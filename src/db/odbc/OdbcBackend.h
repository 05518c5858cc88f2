#pragma once

#include "db/Backend.h"
#include "db/ConnectionSettings.h"
#include "db/DbError.h"

#include <memory>

namespace dt::db {

struct OdbcDiagnostics;

// SQL Server (or any ODBC data source) through the ODBC API. The connection string is
// built from the settings at every open (see OdbcConnectionString); the login waits at
// most loginTimeoutSeconds.
class OdbcBackend : public Backend {
 public:
  explicit OdbcBackend(ConnectionSettings settings);
  ~OdbcBackend() override;

  void open() override;
  void close() override;
  bool isOpen() const override;
  BatchResult execute(const QString& sql, const QVariantList& params, int timeoutSeconds) override;
  void executeEachRow(const QString& sql, const QVariantList& params, const RowSink& sink,
                      int timeoutSeconds) override;
  TableInfo tableInfo(const QString& table) override;
  void beginTransaction() override;
  void commit() override;
  void rollback() override;

 private:
  struct Impl;
  void* connectionHandle() const;
  // Runs a batch and reads every result; with a sink, the first result set goes to it.
  BatchResult runBatch(const QString& sql, const QVariantList& params, int timeoutSeconds,
                       const RowSink* sink);
  DbError openFailure(const OdbcDiagnostics& diag) const;
  ResultSet catalog(const QString& schema, const QString& table, bool primaryKeys);
  void markPrimaryKey(const QString& schema, TableInfo& info);
  void markSqliteAutoincrement(TableInfo& info);
  void endTransaction(bool commit);

  ConnectionSettings m_settings;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace dt::db
