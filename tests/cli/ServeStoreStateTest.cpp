// The store's deadline state in the lines of `dtctl serve`, on a planted store under a faked
// clock: read after the first runner tick and said once, at the priority of the state.
#include "ServeFixture.h"
#include "db/Connection.h"
#include "fixtures/PosFixture.h"

namespace dt::test {
namespace {

class ServeStoreState : public ServeFixture {};

TEST_F(ServeStoreState, ALateStoreIsOneErrorLineNamingTheItem) {
  writeStore();
  {
    db::Connection local;
    local.setSettings(fixtures::embeddedSettings(m_dir.filePath(QStringLiteral("local.db"))));
    local.open();
    fixtures::PosFixture fx(local);
    fx.createTables();
    fx.addBasics();
    // A consumer's invoice of Friday 10:00, due by Sunday 23:59:59.
    fx.addSale({.invno = QStringLiteral("AB00000012")});
    fx.addInvoice({.invno = QStringLiteral("AB00000012")});
  }
  m_env.insert(QStringLiteral("JOURNAL_STREAM"), QStringLiteral("8:1"));
  QProcess p;
  // Monday noon; the runner's first tick comes five seconds after the start.
  start(p, {QStringLiteral("serve"), QStringLiteral("--for"), QStringLiteral("8")},
        QStringLiteral("2017-02-06 12:00:00"));
  ASSERT_TRUE(p.waitForFinished(kServeGuardMs));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  const QStringList lines = QString::fromUtf8(p.readAllStandardOutput())
                                .split(QLatin1Char('\n'))
                                .filter(QStringLiteral("store state"));
  ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines.first().startsWith(
      QStringLiteral("<3>store state: LATE (C0401 AB00000012 deadline 2017-02-05 23:59:59, 12.")))
      << lines.first().toStdString();
  EXPECT_TRUE(lines.first().endsWith(QStringLiteral(" h overdue)"))) << lines.first().toStdString();
}

}  // namespace
}  // namespace dt::test
