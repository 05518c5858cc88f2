#include "db/embedded/ErrorMapper.h"

#include "db/embedded/SchemaCache.h"

namespace dt::db::embedded {

namespace {

QString after(const QString& message, const QString& prefix) {
  return message.mid(message.indexOf(prefix) + prefix.size()).trimmed();
}

QString lastPart(QString name) {
  name.remove(u'"');
  const int dot = static_cast<int>(name.lastIndexOf(u'.'));
  return dot >= 0 ? name.mid(dot + 1) : name;
}

QString tableOf(QString qualified) {
  qualified.remove(u'"');
  const int dot = static_cast<int>(qualified.indexOf(u'.'));
  return dot >= 0 ? qualified.left(dot) : qualified;
}

DbError duplicateKey(const QString& message, SchemaCache* schema) {
  // "UNIQUE constraint failed: t.a, t.b"
  const QString table = tableOf(after(message, QStringLiteral("failed:")).section(u',', 0, 0));
  const TableSchema* found = schema ? schema->find(table) : nullptr;
  const QString name = found ? found->name : table;
  if (found && !found->keyName.isEmpty()) {
    return DbError(QStringLiteral("Violation of PRIMARY KEY constraint '%1'. Cannot insert "
                                  "duplicate key in object 'dbo.%2'.")
                       .arg(found->keyName, name),
                   2627, QStringLiteral("23000"));
  }
  return DbError(QStringLiteral("Cannot insert duplicate key row in object 'dbo.%1'.").arg(name),
                 2601, QStringLiteral("23000"));
}

}  // namespace

DbError ErrorMapper::fromSqlite(sqlite3* db, int rc, const QString& action, SchemaCache* schema) {
  return fromMessage(
      db ? sqlite3_extended_errcode(db) : rc,
      db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc)), action,
      schema);
}

DbError ErrorMapper::fromMessage(int rc, const QString& message, const QString& action,
                                 SchemaCache* schema) {
  if (message.startsWith(QLatin1String("[dt:"))) {
    const int close = static_cast<int>(message.indexOf(u']'));
    return DbError(message.mid(close + 1), message.mid(4, close - 4).toInt());
  }
  const int primary = rc & 0xff;
  if (rc == SQLITE_CONSTRAINT_NOTNULL) {
    const QString column = after(message, QStringLiteral("failed:"));
    return DbError(QStringLiteral("Cannot insert the value NULL into column '%1', table '%2'; "
                                  "column does not allow nulls. %3 fails.")
                       .arg(lastPart(column), tableOf(column),
                            action.isEmpty() ? QStringLiteral("INSERT") : action),
                   515, QStringLiteral("23000"));
  }
  if (rc == SQLITE_CONSTRAINT_PRIMARYKEY || rc == SQLITE_CONSTRAINT_UNIQUE) {
    return duplicateKey(message, schema);
  }
  if (auto known = fromText(message)) return *known;
  return fromCode(primary, message);
}

std::optional<DbError> ErrorMapper::fromText(const QString& message) {
  if (message.startsWith(QLatin1String("no such table:"))) {
    return DbError(QStringLiteral("Invalid object name '%1'.")
                       .arg(lastPart(after(message, QStringLiteral("no such table:")))),
                   208, QStringLiteral("42S02"));
  }
  if (message.startsWith(QLatin1String("no such column:"))) {
    return DbError(QStringLiteral("Invalid column name '%1'.")
                       .arg(lastPart(after(message, QStringLiteral("no such column:")))),
                   207, QStringLiteral("42S22"));
  }
  if (message.startsWith(QLatin1String("table ")) &&
      message.endsWith(QLatin1String("already exists"))) {
    QString name = message.mid(6, message.size() - 6 - 15).trimmed();
    return DbError(QStringLiteral("There is already an object named '%1' in the database.")
                       .arg(lastPart(name)),
                   2714, QStringLiteral("42S01"));
  }
  if (message.startsWith(QLatin1String("duplicate column name:"))) {
    return DbError(QStringLiteral("Column names in each table must be unique. Column name '%1' "
                                  "is specified more than once.")
                       .arg(after(message, QStringLiteral("name:"))),
                   2705);
  }
  if (message.startsWith(QLatin1String("near \"")) &&
      message.endsWith(QLatin1String("syntax error"))) {
    return DbError(QStringLiteral("Incorrect syntax near '%1'.").arg(message.section(u'"', 1, 1)),
                   102, QStringLiteral("42000"));
  }
  if (message.startsWith(QLatin1String("cannot commit - no transaction"))) {
    return DbError(QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN "
                                  "TRANSACTION."),
                   3902, QStringLiteral("25000"));
  }
  if (message.startsWith(QLatin1String("cannot rollback - no transaction"))) {
    return DbError(QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN "
                                  "TRANSACTION."),
                   3903, QStringLiteral("25000"));
  }
  return std::nullopt;
}

DbError ErrorMapper::fromCode(int primary, const QString& message) {
  switch (primary) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return DbError(QStringLiteral("Lock request time out period exceeded. The database file is "
                                    "in use by another program (%1).")
                         .arg(message),
                     1222, QStringLiteral("HY000"));
    case SQLITE_INTERRUPT:
      return DbError(QStringLiteral("Query timeout expired"), 0, QStringLiteral("HYT00"));
    case SQLITE_READONLY:
      return DbError(QStringLiteral("Failed to update database because the database is "
                                    "read-only (%1).")
                         .arg(message),
                     3906);
    case SQLITE_NOTADB:
      return DbError(
          QStringLiteral("The file is not a database of the embedded engine (%1).").arg(message));
    case SQLITE_CORRUPT:
      return DbError(QStringLiteral("The database file is damaged (%1).").arg(message));
    case SQLITE_FULL:
      return DbError(QStringLiteral("The disk holding the database is full (%1).").arg(message));
    case SQLITE_CANTOPEN:
      return DbError(QStringLiteral("Cannot open the database file (%1).").arg(message));
    default:
      return DbError(message);
  }
}

}  // namespace dt::db::embedded
