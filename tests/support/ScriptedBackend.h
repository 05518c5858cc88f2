#pragma once

#include "db/Backend.h"

#include <QString>
#include <map>
#include <memory>
#include <vector>

namespace dt::test {

// A server that answers queries from a script keyed by the exact statement text, records
// every text with its parameters, and refuses texts that contain a chosen fragment.
// Unscripted statements change one row.
class ScriptedBackend : public db::Backend {
 public:
  struct Sent {
    QString sql;
    QVariantList params;
  };
  struct State {
    std::vector<Sent> sent;
    std::map<QString, db::ResultSet> answers;
    std::map<QString, db::TableInfo> tables;  // lower-case name
    QString refuseContaining;
    bool open = false;
  };

  explicit ScriptedBackend(std::shared_ptr<State> state) : m_state(std::move(state)) {}

  void open() override { m_state->open = true; }
  void close() override { m_state->open = false; }
  bool isOpen() const override { return m_state->open; }
  db::BatchResult execute(const QString& sql, const QVariantList& params,
                          int timeoutSeconds) override;
  db::TableInfo tableInfo(const QString& table) override;
  void beginTransaction() override {}
  void commit() override {}
  void rollback() override {}

 private:
  std::shared_ptr<State> m_state;
};

}  // namespace dt::test
