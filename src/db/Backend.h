#pragma once

#include "db/ResultSet.h"

#include <QString>
#include <QVariantList>

namespace dt::db {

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
};

}  // namespace dt::db
