#pragma once

#include "db/Connection.h"
#include "db/DbError.h"
#include "fixtures/PosFixture.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace dt::test {

// A fresh embedded database in a temporary folder whose getdate() is fixed at
// 2017-02-03 10:00:07.457 (a Friday), with helpers that turn a refused statement into a
// test failure naming the statement and the engine's message, so that one run lists
// every statement the engine cannot run.
class EngineTest : public ::testing::Test {
 protected:
  static QDateTime serverNow() { return QDateTime(QDate(2017, 2, 3), QTime(10, 0, 7, 457)); }

  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_db.setSettings(fixtures::embeddedSettings(m_dir.filePath(QStringLiteral("pos.db")),
                                                [] { return serverNow(); }));
    m_db.open();
    m_db.setStatementObserver([this](const QString& sql) { m_sent << sql; });
  }

  // The first result set of `sql`; a refusal is reported and gives an empty rowset.
  db::Rowset query(const QString& sql) {
    try {
      db::Rowset r = m_db.query(sql);
      r.first();
      return r;
    } catch (const db::DbError& e) {
      ADD_FAILURE() << "refused: " << sql.toStdString() << "\n  error: " << e.what();
      return {};
    }
  }

  // Rows changed by `sql`; a refusal is reported and gives -2.
  long long exec(const QString& sql) {
    try {
      return m_db.execute(sql);
    } catch (const db::DbError& e) {
      ADD_FAILURE() << "refused: " << sql.toStdString() << "\n  error: " << e.what();
      return -2;
    }
  }

  // The engine's message for a statement that must fail; empty when it ran.
  QString errorOf(const QString& sql) {
    try {
      m_db.executeBatch(sql);
    } catch (const db::DbError& e) {
      return e.message();
    }
    return {};
  }

  // Result column names compared the way the program looks them up: without regard to
  // case (SQL Server echoes a column as the statement spells it, the engine may give the
  // table's spelling; either way Rowset finds it).
  static QStringList lowered(QStringList names) {
    for (QString& n : names) n = n.toLower();
    return names;
  }

  // One value of the first row of `sql`.
  QVariant scalar(const QString& sql) {
    db::Rowset r = query(sql);
    return r.isEmpty() ? QVariant(QStringLiteral("<no row>")) : r.value(0);
  }

  QTemporaryDir m_dir;
  db::Connection m_db;
  fixtures::PosFixture m_fx{m_db};
  QStringList m_sent;
};

}  // namespace dt::test
