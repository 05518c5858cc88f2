#pragma once

#include "db/ResultSet.h"

#include <QString>
#include <QVariantList>

namespace dt::db {

// When a commit reaches the disk. WaitForDisk: before the commit returns, so a power cut
// loses nothing committed. Deferred: a commit is safe against the program being killed at
// once, and against a power cut only from the next return to WaitForDisk, which brings every
// commit made in between to the disk.
enum class CommitSync { WaitForDisk, Deferred };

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
