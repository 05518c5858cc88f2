#pragma once

#include "db/Backend.h"

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

namespace dt::test {

// A scripted server that knows just enough of a catalogue to answer the schema probes:
// object_id('t'), the syscolumns look-ups by table and column name (with prec), the
// sysindexes look-up by index name, CREATE TABLE, CREATE INDEX, ALTER TABLE ... ADD and
// ALTER COLUMN. Every text it receives is recorded, and it
// can be told to refuse the n-th one, as a server without permission would.
class FakeCatalogBackend : public db::Backend {
 public:
  struct Column {
    QString name;
    int prec = 0;
  };
  struct State {
    std::map<QString, std::vector<Column>> tables;  // lower-case table name
    std::map<QString, QString> indexes;             // lower-case index name -> its table
    QStringList sent;
    int refuseAt = -1;  // index into sent of the text to refuse
    bool open = false;
  };

  explicit FakeCatalogBackend(std::shared_ptr<State> state) : m_state(std::move(state)) {}

  void open() override { m_state->open = true; }
  void close() override { m_state->open = false; }
  bool isOpen() const override { return m_state->open; }
  db::BatchResult execute(const QString& sql, const QVariantList& params,
                          int timeoutSeconds) override;
  db::TableInfo tableInfo(const QString& table) override;
  void beginTransaction() override {}
  void commit() override {}
  void rollback() override {}

  // Adds a table as an older version would have left it: columns "name" or "name(prec)".
  static void addTable(State& state, const QString& table, const QStringList& columns);

 private:
  db::BatchResult probe(const QString& sql) const;
  db::BatchResult indexProbe(const QString& sql) const;
  void create(const QString& sql);
  void createIndex(const QString& sql);
  void alter(const QString& sql);

  std::shared_ptr<State> m_state;
};

}  // namespace dt::test
