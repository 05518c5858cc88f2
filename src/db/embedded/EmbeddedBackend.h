#pragma once

#include "db/Backend.h"
#include "db/ConnectionSettings.h"

#include <memory>

namespace dt::db {

// The embedded engine: SQLite running the program's T-SQL statement texts.
class EmbeddedBackend : public Backend {
 public:
  explicit EmbeddedBackend(ConnectionSettings settings);
  ~EmbeddedBackend() override;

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
  // Deferred only on a write-ahead log; see CommitSync.
  void setCommitSync(CommitSync mode) override;
  CommitSync commitSync() const override;

 private:
  struct Impl;
  ConnectionSettings m_settings;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace dt::db
