#pragma once

#include "db/Backend.h"
#include "db/ConnectionSettings.h"

#include <memory>

namespace dt::db {

// SQL Server (or any ODBC data source) through the ODBC API.
class OdbcBackend : public Backend {
 public:
  explicit OdbcBackend(ConnectionSettings settings);
  ~OdbcBackend() override;

  void open() override;
  void close() override;
  bool isOpen() const override;
  BatchResult execute(const QString& sql, const QVariantList& params, int timeoutSeconds) override;
  TableInfo tableInfo(const QString& table) override;
  void beginTransaction() override;
  void commit() override;
  void rollback() override;

 private:
  struct Impl;
  ConnectionSettings m_settings;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace dt::db
