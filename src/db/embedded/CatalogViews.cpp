#include "db/embedded/CatalogViews.h"

namespace dt::db::embedded {

QStringList CatalogViews::createSql() {
  // The engine's own bookkeeping (dt_engine_*) and SQLite's are not user objects.
  const QString ownTables = QStringLiteral(
      "m.type IN ('table', 'view') AND m.name NOT LIKE 'sqlite!_%' ESCAPE '!' AND "
      "m.name NOT LIKE 'dt!_engine!_%' ESCAPE '!'");
  return {
      QStringLiteral(
          "CREATE TEMP VIEW IF NOT EXISTS sysobjects AS SELECT tsql_objid(m.name) AS id, "
          "m.name COLLATE tsql AS name, CASE m.type WHEN 'view' THEN 'V' ELSE 'U' END "
          "AS xtype, CASE m.type WHEN 'view' THEN 'V' ELSE 'U' END AS type, 1 AS uid, "
          "0 AS parent_obj FROM main.sqlite_master m WHERE ") +
          ownTables,
      QStringLiteral(
          "CREATE TEMP VIEW IF NOT EXISTS syscolumns AS SELECT tsql_objid(m.name) AS id, "
          "p.name COLLATE tsql AS name, p.cid + 1 AS colid, "
          "tsql_typeinfo(p.type, 'prec') AS prec, "
          "tsql_typeinfo(p.type, 'length') AS length, "
          "tsql_typeinfo(p.type, 'scale') AS scale, "
          "CASE WHEN p.\"notnull\" OR p.pk > 0 THEN 0 ELSE 1 END AS isnullable, "
          "p.type AS typename FROM main.sqlite_master m "
          "JOIN pragma_table_info(m.name) p WHERE ") +
          ownTables,
      // Indexes made by CREATE INDEX; SQLite's own ones for keys are left out, as SQL
      // Server lists a key's index under the key's name.
      QStringLiteral(
          "CREATE TEMP VIEW IF NOT EXISTS sysindexes AS SELECT tsql_objid(m.tbl_name) AS id, "
          "m.name COLLATE tsql AS name FROM main.sqlite_master m WHERE m.type = 'index' AND "
          "m.name NOT LIKE 'sqlite!_%' ESCAPE '!' AND m.tbl_name NOT LIKE 'dt!_engine!_%' "
          "ESCAPE '!'"),
  };
}

}  // namespace dt::db::embedded
