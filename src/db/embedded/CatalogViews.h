#pragma once

#include <QStringList>

namespace dt::db::embedded {

// sysobjects and syscolumns of SQL Server, as temporary views of each connection over
// sqlite_master and pragma_table_info: they answer for every table of the file, also for
// tables another program made, and leave nothing behind in the file.
class CatalogViews {
 public:
  static QStringList createSql();
};

}  // namespace dt::db::embedded
