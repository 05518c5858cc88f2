#pragma once

#include "db/Connection.h"
#include "db/DbError.h"
#include "einvoice/MessageExports.h"
#include "fixtures/PosFixture.h"
#include "schema/ProgramTables.h"
#include "state/AppState.h"
#include "support/Recorders.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace dt::einvoice::test {

// One log row as "a|b|c|..." so that a test compares whole rows at once.
inline QString joined(const db::Rowset& rows, const QStringList& columns) {
  QStringList parts;
  for (const QString& c : columns) parts << rows.text(c);
  return parts.join(QLatin1Char('|'));
}

// A store's point-of-sale database and the program's own tables on the embedded engine in a
// fresh temporary folder, an e-invoice root inside it, and the program state with both
// clocks under the test's control: the server's getdate() starts at 2017-02-03 10:00:07 and
// moves a millisecond per reading (so log rows sort in the order they were written), the
// computer's clock stands at 2017-02-03 14:05:09 until a test sets m_localNow.
class ExportTest : public ::testing::Test {
 protected:
  static QDateTime serverStart() { return QDateTime(QDate(2017, 2, 3), QTime(10, 0, 7)); }

  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_app.settings.stno = QStringLiteral("001");
    m_app.settings.eInvPath = m_dir.filePath(QStringLiteral("einv"));
    ASSERT_TRUE(QDir().mkpath(m_app.settings.eInvPath));
    m_app.checkInvoiceKeys = true;
    m_app.localClock = [this] { return m_localNow; };
    m_app.eventPump = [this] {
      ++m_pumps;
      if (m_onPump) m_onPump();
    };
    m_app.local.setSettings(
        fixtures::embeddedSettings(m_dir.filePath(QStringLiteral("pos.db")),
                                   [this] { return serverStart().addMSecs(++m_serverTicks); }));
    m_app.local.open();
    schema::createOrUpgradeTables(m_app.local);
    m_fx.createTables();
    m_app.local.setStatementObserver([this](const QString& sql) {
      m_sent << sql;
      if (m_failWhen && m_failWhen(sql)) throw db::DbError(QStringLiteral("injected failure"));
    });
  }

  db::Rowset rows(const QString& sql) {
    db::Rowset r = m_app.local.query(sql);
    r.first();
    return r;
  }
  int count(const QString& sql) { return rows(sql).value(0).toInt(); }

  // The files below `dir` (relative to the root), sorted; directories end in "/".
  QStringList tree(const QString& dir = {}) {
    const QString base =
        dir.isEmpty() ? m_app.settings.eInvPath : QDir(m_app.settings.eInvPath).filePath(dir);
    QStringList out;
    QDirIterator it(base, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      it.next();
      out << QDir(m_app.settings.eInvPath).relativeFilePath(it.filePath()) +
                 (it.fileInfo().isDir() ? QStringLiteral("/") : QString());
    }
    out.sort();
    return out;
  }
  // The names of the files in a type's SRC directory, sorted.
  QStringList srcFiles(const QString& type) {
    return QDir(QDir(m_app.settings.eInvPath).filePath(type + QStringLiteral("/SRC")))
        .entryList(QDir::Files, QDir::Name);
  }
  QByteArray fileBytes(const QString& type, const QString& name) {
    QFile f(QDir(m_app.settings.eInvPath).filePath(type + QStringLiteral("/SRC/") + name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    return f.readAll();
  }

  // Invoice-log rows as "stno|salno|invno|ssts|filnm|sts2|remak", in insertion order.
  QStringList invoiceLog() {
    QStringList out;
    for (db::Rowset r = rows(QStringLiteral("select * from s_invuplog order by entdt")); !r.eof();
         r.next()) {
      out << joined(r, {QStringLiteral("stno"), QStringLiteral("salno"), QStringLiteral("invno"),
                        QStringLiteral("ssts"), QStringLiteral("filnm"), QStringLiteral("sts2"),
                        QStringLiteral("remak")});
    }
    return out;
  }
  // Document-log rows as "stno|sheet|dir|remark".
  QStringList documentLog() {
    QStringList out;
    for (db::Rowset r = rows(QStringLiteral("select * from s_dtlog3 order by entdt")); !r.eof();
         r.next()) {
      out << joined(r, {QStringLiteral("stno"), QStringLiteral("sheet"), QStringLiteral("dir"),
                        QStringLiteral("remark")});
    }
    return out;
  }

  // A store whose data match the hand-written messages in expected/.
  void addStore() {
    m_fx.addStore({.stnm = QStringLiteral("測試門市"),
                   .addres = QStringLiteral("台北市中正區重慶南路一段122號")});
  }

  QTemporaryDir m_dir;
  dt::test::OperatorRecorder m_op;
  dt::test::StatusRecorder m_status;
  state::AppState m_app{m_op, m_status};
  fixtures::PosFixture m_fx{m_app.local};
  QDateTime m_localNow = QDateTime(QDate(2017, 2, 3), QTime(14, 5, 9));
  QStringList m_sent;
  int m_pumps = 0;
  int m_serverTicks = 0;
  std::function<void()> m_onPump;
  // Statements for which this returns true fail as if the server had refused them.
  std::function<bool(const QString&)> m_failWhen;
};

}  // namespace dt::einvoice::test
