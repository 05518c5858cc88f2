#pragma once

#include "db/Connection.h"
#include "support/OdbcSqliteDriver.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace dt::db {

// A fresh database file opened through the SQLite ODBC driver with Connection, so every
// statement goes through the driver manager and OdbcBackend.
class OdbcSqliteFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::OdbcSqliteDriver::ensureRegistered())
        << "the SQLite3 ODBC driver (libsqliteodbc) is not installed";
    ASSERT_TRUE(m_dir.isValid());
    m_db.setSettings(test::OdbcSqliteDriver::settings(m_dir.filePath(QStringLiteral("t.db"))));
    m_db.open();
  }

  Connection m_db;

 private:
  QTemporaryDir m_dir;
};

}  // namespace dt::db
