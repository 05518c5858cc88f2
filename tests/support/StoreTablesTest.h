#pragma once

#include "fixtures/PosFixture.h"
#include "schema/ProgramTables.h"
#include "state/AppState.h"
#include "support/Recorders.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace dt::test {

// The program's state for store 001 on a fresh embedded store database in a temporary
// folder, opened, with the program's own tables; what reaches the operator and the status
// outputs is recorded.
class StoreTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_app.settings.stno = QStringLiteral("001");
    m_app.local.setSettings(fixtures::embeddedSettings(m_dir.filePath(QStringLiteral("pos.db"))));
    m_app.local.open();
    schema::createOrUpgradeTables(m_app.local);
  }

  QTemporaryDir m_dir;
  OperatorRecorder m_op;
  StatusRecorder m_status;
  state::AppState m_app{m_op, m_status};
};

}  // namespace dt::test
