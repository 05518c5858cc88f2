#pragma once

#include "db/Connection.h"
#include "db/DbError.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTemporaryDir>

namespace dt::db::test {

// A fresh embedded database file in a temporary folder, opened through Connection, with a
// fixed clock for getdate().
class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_connection.setSettings(settings());
    m_connection.open();
  }

  ConnectionSettings settings() const {
    ConnectionSettings s;
    s.server = QStringLiteral("SQLite");
    s.database = QStringLiteral("store.db");
    s.baseDir = m_dir.path();
    s.clock = [this] { return m_now; };
    return s;
  }

  QString path() const { return m_dir.filePath(QStringLiteral("store.db")); }

  // The first column of the first row.
  QVariant scalar(const QString& sql, const QVariantList& params = {}) {
    Rowset rows = m_connection.query(sql, params);
    if (rows.isEmpty()) return QVariant(QStringLiteral("<no row>"));
    return rows.value(0);
  }

  // The DbError a batch raises; fails the test when it raises none.
  DbError errorOf(const QString& sql) {
    try {
      m_connection.executeBatch(sql);
    } catch (const DbError& error) {
      return error;
    }
    ADD_FAILURE() << "no error from: " << sql.toStdString();
    return DbError(QString());
  }

  QTemporaryDir m_dir;
  QDateTime m_now{QDate(2017, 2, 3), QTime(10, 0, 7, 457)};
  Connection m_connection;
};

}  // namespace dt::db::test
