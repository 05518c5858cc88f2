#pragma once

#include "db/ResultSet.h"

#include <QString>
#include <QVariantList>
#include <functional>

namespace dt::db {

// When a commit reaches the disk. WaitForDisk: before the commit returns, so a power cut
// loses nothing committed. Deferred: a commit is safe against the program being killed at
// once, and against a power cut only from the next return to WaitForDisk, which brings every
// commit made in between to the disk.
enum class CommitSync { WaitForDisk, Deferred };

// Receives the rows of a query one at a time; the row is valid only during the call.
using RowSink = std::function<void(const QVariantList& row)>;

// What a database engine offers the data-access layer. A backend is made for one set of
// connection settings and is opened and closed by its Connection. Every failure is
// raised as DbError.
class Backend {
 public:
  virtual ~Backend() = default;

  virtual void open() = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;

  // Runs one batch (one or more statements). `params` bind to `?` markers in order.
  // A timeout of 0 means none.
  virtual BatchResult execute(const QString& sql, const QVariantList& params,
                              int timeoutSeconds) = 0;

  // Runs one batch like execute() and hands the rows of its first result set to `sink` as
  // they are read, so that a long result never lies in memory whole. Other result sets are
  // read and dropped. By default the batch is executed and its rows handed over afterwards.
  virtual void executeEachRow(const QString& sql, const QVariantList& params, const RowSink& sink,
                              int timeoutSeconds);

  // Columns of a table in table order, with identity and primary-key flags. Throws
  // DbError when the table does not exist.
  virtual TableInfo tableInfo(const QString& table) = 0;

  virtual void beginTransaction() = 0;
  virtual void commit() = 0;
  virtual void rollback() = 0;

  // Engines that cannot defer safely (or need not) keep WaitForDisk and ignore the request.
  virtual void setCommitSync(CommitSync) {}
  virtual CommitSync commitSync() const { return CommitSync::WaitForDisk; }
};

}  // namespace dt::db
