#pragma once

#include "db/Backend.h"
#include "db/ConnectionSettings.h"
#include "db/Dataset.h"
#include "db/Rowset.h"

#include <functional>
#include <memory>

namespace dt::db {

// One database connection. The backend (embedded engine or ODBC) is chosen from the
// server name each time the connection opens.
class Connection {
 public:
  Connection();
  explicit Connection(ConnectionSettings settings);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void setSettings(ConnectionSettings settings);
  const ConnectionSettings& settings() const { return m_settings; }

  // Closes, builds a new backend from the settings and opens it. Throws DbError.
  void open();
  // Opens on a backend made elsewhere (another engine, or a fake one in tests).
  void open(std::unique_ptr<Backend> backend);
  void close();
  bool isOpen() const;

  // The first result set of the batch (an empty rowset when it returned none).
  Rowset query(const QString& sql, const QVariantList& params = {}, int timeoutSeconds = 0);
  // Runs a statement without result rows; returns the rows it changed (-1 when unknown).
  long long execute(const QString& sql, const QVariantList& params = {}, int timeoutSeconds = 0);
  BatchResult executeBatch(const QString& sql, const QVariantList& params = {},
                           int timeoutSeconds = 0);
  // Hands the rows of the first result set to `sink` one at a time as they are read, for a
  // result too long to hold whole. An exception from `sink` ends the query and passes on.
  // The query holds the connection while it runs: the sink must not use it.
  void queryEachRow(const QString& sql, const QVariantList& params, const RowSink& sink,
                    int timeoutSeconds = 0);
  // An editable dataset of `table`, filled by `sql`.
  Dataset openDataset(const QString& table, const QString& sql, const QVariantList& params = {});
  TableInfo tableInfo(const QString& table);

  void beginTransaction();
  void commit();
  void rollback();

  // When commits reach the disk (see CommitSync). A closed connection waits for the disk.
  void setCommitSync(CommitSync mode);
  CommitSync commitSync() const;

  // Sees every statement text before it is sent (tests count what reaches the server).
  void setStatementObserver(std::function<void(const QString&)> observer);

 private:
  Backend& openBackend();

  ConnectionSettings m_settings;
  std::unique_ptr<Backend> m_backend;
  std::function<void(const QString&)> m_observer;
};

// Rolls back in its destructor unless committed.
class Transaction {
 public:
  explicit Transaction(Connection& connection);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit();

 private:
  Connection& m_connection;
  bool m_done = false;
};

}  // namespace dt::db
