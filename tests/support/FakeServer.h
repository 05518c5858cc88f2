#pragma once

#include "db/Backend.h"
#include "db/ConnectionSettings.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace dt::test {

// A database server the tests script, behind as many connections as they open on it. It
// records every text sent with its parameters and answers it from, in order: `answers` (by
// the exact text), then the first of `scripts` that knows the text; any other text changes
// one row, or is refused as unexpected when `strict` is on. It can refuse connections,
// every text once it is `lost`, the text at a position or every text holding a fragment,
// as a server without permission would. Kinds of servers add their scripts in their
// constructors (CatalogServer, ScheduleServer), which is why a server is never copied.
struct FakeServer {
  struct Sent {
    QString sql;
    QVariantList params;
  };
  // A result for a text, or nullopt to leave the text to the next script.
  using Script = std::function<std::optional<db::BatchResult>(const QString& sql)>;

  FakeServer() = default;
  FakeServer(const FakeServer&) = delete;
  FakeServer& operator=(const FakeServer&) = delete;
  virtual ~FakeServer() = default;

  std::map<QString, db::ResultSet> answers;
  std::vector<Script> scripts;
  std::map<QString, db::TableInfo> tables;  // lower-case name; any other table is unknown
  bool strict = false;
  bool refuseOpen = false;
  bool lost = false;  // the server went away: connections stay "open", every text fails
  int refuseAt = -1;  // index into `sent` of the text to refuse
  QString refuseContaining;

  std::vector<Sent> sent;
  int opens = 0;
  int closes = 0;

  // The texts of `sent`, in order.
  QStringList statements() const;
  // What the server makes of one text (recorded, refused or answered).
  db::BatchResult receive(const QString& sql, const QVariantList& params);
};

// One connection's backend on a scripted server.
class FakeBackend : public db::Backend {
 public:
  explicit FakeBackend(std::shared_ptr<FakeServer> server) : m_server(std::move(server)) {}

  void open() override;
  void close() override;
  bool isOpen() const override { return m_open; }
  db::BatchResult execute(const QString& sql, const QVariantList& params, int) override {
    return m_server->receive(sql, params);
  }
  db::TableInfo tableInfo(const QString& table) override;
  void beginTransaction() override {}
  void commit() override {}
  void rollback() override {}

 private:
  std::shared_ptr<FakeServer> m_server;
  bool m_open = false;
};

// Backends for every connection whose server name is a key of `servers`.
std::function<std::unique_ptr<db::Backend>(const db::ConnectionSettings&)> fakeBackends(
    QHash<QString, std::shared_ptr<FakeServer>> servers);

}  // namespace dt::test
