#include "support/FakeServer.h"

#include "db/DbError.h"

#include <QRegularExpression>

namespace dt::test {

namespace {

db::ResultSet oneValue(const QString& column, const QVariant& value) {
  db::ResultSet rs;
  rs.columns << column;
  rs.rows.push_back({value});
  return rs;
}

class FakeBackend : public db::Backend {
 public:
  explicit FakeBackend(std::shared_ptr<FakeServer> server) : m_server(std::move(server)) {}

  void open() override {
    ++m_server->opens;
    if (m_server->refuseOpen) throw db::DbError(QStringLiteral("[FAKE] server not found"));
    m_open = true;
  }
  void close() override {
    if (m_open) ++m_server->closes;
    m_open = false;
  }
  bool isOpen() const override { return m_open; }

  db::BatchResult execute(const QString& sql, const QVariantList&, int) override {
    FakeServer& s = *m_server;
    s.statements << sql;
    if (s.lost) throw db::DbError(QStringLiteral("[FAKE] communication link failure"));
    db::BatchResult result;
    if (sql.startsWith(QLatin1String("select * from m_sysauto2"))) {
      if (s.failSchedule) throw db::DbError(QStringLiteral("[FAKE] conversion failed"));
      result.resultSets.push_back(s.schedule);
    } else if (sql == QLatin1String("select GetDate() as CurTime ")) {
      if (s.failClock) throw db::DbError(QStringLiteral("[FAKE] no clock"));
      result.resultSets.push_back(oneValue(QStringLiteral("CurTime"), s.clock));
    } else if (sql == QLatin1String("select datepart(weekday,getdate())- 1 as Week ")) {
      result.resultSets.push_back(oneValue(QStringLiteral("Week"), s.clock.date().dayOfWeek() % 7));
    } else if (sql.startsWith(QLatin1String("insert into s_dtLive"))) {
      static const QRegularExpression code(QStringLiteral("getdate\\(\\),'(.*)','app'"));
      const QString c = code.match(sql).captured(1);
      if (!s.failLivenessFor.isEmpty() && c == s.failLivenessFor) {
        throw db::DbError(QStringLiteral("[FAKE] String or binary data would be truncated."));
      }
      s.livenessCodes << c;
      result.rowsAffected = 1;
    } else {
      throw db::DbError(QStringLiteral("[FAKE] unexpected statement: ") + sql);
    }
    return result;
  }

  db::TableInfo tableInfo(const QString&) override { throw db::DbError(QStringLiteral("none")); }
  void beginTransaction() override {}
  void commit() override {}
  void rollback() override {}

 private:
  std::shared_ptr<FakeServer> m_server;
  bool m_open = false;
};

}  // namespace

void FakeServer::addRow(const QString& prgnm, const QString& btime, const QString& etime,
                        const QString& act, const QString& w) {
  if (schedule.columns.isEmpty()) {
    schedule.columns =
        QStringList{QStringLiteral("macid"), QStringLiteral("stno"),  QStringLiteral("prgnm"),
                    QStringLiteral("btime"), QStringLiteral("etime"), QStringLiteral("act")};
    for (int d = 0; d < 7; ++d) schedule.columns << QStringLiteral("w%1").arg(d);
  }
  QVariantList row{
      QStringLiteral("01"), QStringLiteral("S001"), prgnm.leftJustified(30), btime, etime, act};
  for (int d = 0; d < 7; ++d) {
    const QChar f = d < w.size() ? w.at(d) : QLatin1Char(' ');
    row << (f == QLatin1Char('1')   ? QVariant(true)
            : f == QLatin1Char('0') ? QVariant(false)
                                    : QVariant());
  }
  schedule.rows.push_back(row);
}

std::function<std::unique_ptr<db::Backend>(const db::ConnectionSettings&)> fakeBackends(
    QHash<QString, std::shared_ptr<FakeServer>> servers) {
  return [servers](const db::ConnectionSettings& settings) -> std::unique_ptr<db::Backend> {
    auto it = servers.constFind(settings.server);
    if (it == servers.constEnd()) throw db::DbError(QStringLiteral("[FAKE] unknown server"));
    return std::make_unique<FakeBackend>(it.value());
  };
}

}  // namespace dt::test
