#include "db/embedded/TableDefinition.h"

#include "db/embedded/ColumnType.h"
#include "db/embedded/SqlWriter.h"

namespace dt::db::embedded {

QString TableDefinition::createSql(const QString& sqliteName) const {
  QStringList parts;
  for (const Column& column : columns) {
    const ColumnType type = ColumnType::parse(column.declared);
    QString part = SqlWriter::quote(column.name) + QLatin1Char(' ') + column.declared;
    if (type.isText()) part += QStringLiteral(" COLLATE tsql");
    const bool key = keyColumns.contains(column.name, Qt::CaseInsensitive);
    // The identity trigger numbers a row after it is written, so the column starts empty.
    if ((column.notNull || key) && !type.identity) part += QStringLiteral(" NOT NULL");
    if (!column.defaultSql.isEmpty()) part += QStringLiteral(" DEFAULT ") + column.defaultSql;
    parts << part;
  }
  if (!keyColumns.isEmpty()) {
    QStringList quoted;
    for (const QString& c : keyColumns) quoted << SqlWriter::quote(c);
    QString key;
    if (!keyName.isEmpty())
      key = QStringLiteral("CONSTRAINT ") + SqlWriter::quote(keyName) + QLatin1Char(' ');
    parts << key + QStringLiteral("PRIMARY KEY (") + quoted.join(QLatin1Char(',')) +
                 QLatin1Char(')');
  }
  return QStringLiteral("CREATE TABLE %1 (%2)")
      .arg(SqlWriter::quote(sqliteName), parts.join(QStringLiteral(", ")));
}

}  // namespace dt::db::embedded
