#include "db/Connection.h"
#include "fixtures/PosFixture.h"
#include "scheduler/Scheduler.h"
#include "startup/Startup.h"
#include "startup/StoreTaxId.h"
#include "support/SchedulerFixture.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

// A store whose own tax ID fails the checksum would have every invoice refused: the start-up
// says so once, naming the store and the identifier.
namespace dt::startup::test {
namespace {

TEST(StoreTaxId, OnlyAStoreRowWithAFailingIdentifierIsAFault) {
  struct Case {
    const char* name;
    bool addStore;
    QVariant bizno;
    bool fault;
  };
  const Case cases[] = {
      {"valid", true, QStringLiteral("12345675"), false},
      {"valid when the seventh digit is 7 and the sum + 1 divides", true,
       QStringLiteral("10458574"), false},
      {"checksum fails", true, QStringLiteral("12345678"), true},
      {"seven digits", true, QStringLiteral("1234567"), true},
      {"empty", true, QVariant(), true},
      {"no row for the store", false, QVariant(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    db::Connection local(fixtures::embeddedSettings(dir.filePath(QStringLiteral("pos.db"))));
    local.open();
    fixtures::PosFixture fx(local);
    fx.createTables();
    if (c.addStore) fx.addStore({.stno = QStringLiteral("S001"), .bizno = c.bizno});
    const auto fault = storeTaxIdFault(local, QStringLiteral("S001"));
    ASSERT_EQ(fault.has_value(), c.fault);
    if (!fault) continue;
    EXPECT_EQ(fault->stno, QStringLiteral("S001"));
    EXPECT_EQ(fault->bizno, c.bizno.toString());
    EXPECT_TRUE(storeTaxIdWarning(*fault).contains(c.bizno.toString()));
    EXPECT_TRUE(storeTaxIdNotice(*fault).contains(QStringLiteral("fails the checksum")));
  }
}

TEST(StoreTaxId, ADatabaseWithoutThePointOfSaleTablesIsNoFault) {
  QTemporaryDir dir;
  db::Connection local(fixtures::embeddedSettings(dir.filePath(QStringLiteral("empty.db"))));
  local.open();
  EXPECT_FALSE(storeTaxIdFault(local, QStringLiteral("S001")).has_value());
}

using dt::test::SchedulerFixture;

class StoreTaxIdAtStartUp : public SchedulerFixture {
 protected:
  StoreTaxIdAtStartUp() {
    state.local.close();
    state.configPath = m_dir.filePath(QStringLiteral("dt.ini"));
    QFile f(state.configPath);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly, QFile::ReadOwner | QFile::WriteOwner));
    f.write(
        "[DT]\nSTNO=S001\nMACID=01\nSVR1=remote\nDBNM1=HQ\nSVR2=local\nDBNM2=POS\n"
        "OUTimer=5\n");
  }
  ~StoreTaxIdAtStartUp() override {
    state.startUpStepTimer.stop();
    state.runnerTimer.stop();
  }

  void storeHas(const QString& bizno) {
    local->answers[QStringLiteral("select bizno from p_store where stno='S001'")] =
        db::ResultSet{{QStringLiteral("bizno")}, {{bizno}}};
  }

  QTemporaryDir m_dir;
  scheduler::Scheduler scheduler{state, registry, errors};
  Startup startup{state, scheduler, errors, {}};
};

TEST_F(StoreTaxIdAtStartUp, AFailingIdentifierIsOneWarningAndTheStartUpGoesOn) {
  storeHas(QStringLiteral("24549211"));
  EXPECT_EQ(startup.run(), Startup::Outcome::Completed);
  ASSERT_EQ(op.warnings().size(), 1);
  EXPECT_TRUE(op.warnings().first().contains(QStringLiteral("24549211")));
  EXPECT_TRUE(op.warnings().first().contains(QStringLiteral("S001")));
  EXPECT_TRUE(state.startUpStepTimer.isActive());
}

TEST_F(StoreTaxIdAtStartUp, AValidIdentifierSaysNothing) {
  storeHas(QStringLiteral("24549210"));
  EXPECT_EQ(startup.run(), Startup::Outcome::Completed);
  EXPECT_TRUE(op.messages.empty());
}

}  // namespace
}  // namespace dt::startup::test
