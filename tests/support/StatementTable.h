#pragma once

#include "schema/ProgramTables.h"
#include "support/EngineTest.h"

namespace dt::test {

// The program's tables (by createOrUpgradeTables) and the point-of-sale tables in a fresh database.
class StatementTable : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_NO_THROW(schema::createOrUpgradeTables(m_db));
    ASSERT_NO_THROW(m_fx.createTables(withSalstd2()));
  }
  virtual bool withSalstd2() const { return true; }

  // A schedule row of this machine (01) and store (001).
  void addSchedule(const QString& prgnm, int seq, const QString& act,
                   const QString& macid = QStringLiteral("01")) {
    m_fx.insert(QStringLiteral("m_sysauto2"), {{"macid", macid},
                                               {"stno", QStringLiteral("001")},
                                               {"prgnm", prgnm},
                                               {"seq", seq},
                                               {"btime", QStringLiteral("0000")},
                                               {"etime", QStringLiteral("2359")},
                                               {"act", act},
                                               {"w5", true}});
  }
};

}  // namespace dt::test
