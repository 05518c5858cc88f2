#include "db/embedded/TableRules.h"

#include "db/embedded/SchemaCache.h"
#include "db/embedded/SqlWriter.h"

namespace dt::db::embedded {

namespace {

QString triggerName(const char* prefix, const QString& table) {
  return SqlWriter::quote(QLatin1String(prefix) + table);
}

}  // namespace

QString TableRules::literal(const QString& text) {
  QString escaped = text;
  escaped.replace(u'\'', QLatin1String("''"));
  return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

QString TableRules::identityTableSql() {
  return QStringLiteral(
             "CREATE TABLE IF NOT EXISTS %1 (tbl TEXT PRIMARY KEY COLLATE NOCASE, seq INTEGER NOT "
             "NULL, inc INTEGER NOT NULL)")
      .arg(QLatin1String(kIdentityTable));
}

QStringList TableRules::dropSql(const QString& table) {
  QStringList sql;
  for (const char* prefix : {"dt_rules_i_", "dt_rules_u_", "dt_ident_"}) {
    sql << QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(triggerName(prefix, table));
  }
  return sql;
}

QStringList TableRules::createSql(const TableSchema& table) {
  QStringList sql = dropSql(table.name);
  const QString quotedTable = SqlWriter::quote(table.name);
  QStringList checks;
  QStringList fixes;
  QStringList columns;
  for (const ColumnSchema& column : table.columns) {
    const QString spec = column.type.ruleSpec();
    if (spec.isEmpty()) continue;
    const QString name = SqlWriter::quote(column.name);
    checks << QStringLiteral("NEW.%1, '%2'").arg(name, spec);
    fixes << QStringLiteral("%1 = tsql_fix(%1, '%2')").arg(name, spec);
    columns << name;
  }
  if (!checks.isEmpty()) {
    const QString when = QStringLiteral("tsql_needfix(%1)").arg(checks.join(QStringLiteral(", ")));
    const QString body = QStringLiteral("BEGIN UPDATE %1 SET %2 WHERE rowid = NEW.rowid; END")
                             .arg(quotedTable, fixes.join(QStringLiteral(", ")));
    sql << QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 WHEN %3 %4")
               .arg(triggerName("dt_rules_i_", table.name), quotedTable, when, body);
    sql << QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 WHEN %4 %5")
               .arg(triggerName("dt_rules_u_", table.name), columns.join(QLatin1Char(',')),
                    quotedTable, when, body);
  }
  if (const ColumnSchema* identity = table.identity()) {
    const QString key = literal(table.name);
    sql << QStringLiteral(
               "CREATE TRIGGER %1 AFTER INSERT ON %2 BEGIN "
               "UPDATE %3 SET seq = seq + inc WHERE tbl = %4; "
               "UPDATE %2 SET %5 = (SELECT seq FROM %3 WHERE tbl = %4) WHERE rowid = NEW.rowid; "
               "END")
               .arg(triggerName("dt_ident_", table.name), quotedTable,
                    QLatin1String(kIdentityTable), key, SqlWriter::quote(identity->name));
  }
  return sql;
}

}  // namespace dt::db::embedded
