#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace dt::db::embedded {

// A table as the engine creates it in SQLite.
struct TableDefinition {
  struct Column {
    QString name;
    QString declared;  // T-SQL type text kept as the SQLite column type: "nvarchar(20)"
    bool notNull = false;
    QString defaultSql;
  };

  QString name;
  std::vector<Column> columns;
  QString keyName;
  QStringList keyColumns;

  // CREATE TABLE text for SQLite under `sqliteName`: text columns compare with the tsql
  // collation, key columns other than the identity column are NOT NULL as in SQL Server.
  QString createSql(const QString& sqliteName) const;
};

}  // namespace dt::db::embedded
