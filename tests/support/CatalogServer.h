#pragma once

#include "support/FakeServer.h"

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace dt::test {

// A scripted server that knows just enough of a catalogue to answer the schema probes:
// object_id('t'), the syscolumns look-ups by table and column name (with prec), the
// sysindexes look-up by index name, CREATE TABLE, CREATE INDEX, ALTER TABLE ... ADD and
// ALTER COLUMN. Any other text is refused.
struct CatalogServer : FakeServer {
  struct Column {
    QString name;
    int prec = 0;
  };

  CatalogServer();

  std::map<QString, std::vector<Column>> catalog;  // lower-case table name -> its columns
  std::map<QString, QString> indexes;              // lower-case index name -> its table

  // Adds a table as an older version would have left it: columns "name" or "name(prec)".
  void addTable(const QString& table, const QStringList& columns);

 private:
  std::optional<db::BatchResult> answer(const QString& sql);
  db::BatchResult probe(const QString& sql) const;
  db::BatchResult indexProbe(const QString& sql) const;
  void create(const QString& sql);
  void createIndex(const QString& sql);
  void alter(const QString& sql);
};

}  // namespace dt::test
