#pragma once

#include "db/Connection.h"
#include "fixtures/PosFixture.h"
#include "schema/ProgramTables.h"
#include "state/AppState.h"
#include "support/ClockRecorder.h"
#include "support/Recorders.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include <ostream>
#include <vector>

// Texts in failure messages as text, not as arrays of UTF-16 units.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace dt::transfer::test {

// A store (001) and its head office, each an embedded database in a fresh temporary folder:
// the store's has the program's tables and the point-of-sale tables (p_salstd2 unless a
// fixture says otherwise), the head office's the point-of-sale tables. Both connections are
// open, as run-now leaves them; every statement sent on either is recorded. The store's
// getdate() is 2017-02-03 10:00:07 and moves a millisecond per reading, the head office's
// stands at 2017-02-03 11:22:33.
class TransferTest : public ::testing::Test {
 protected:
  static QDateTime headOfficeTime() { return QDateTime(QDate(2017, 2, 3), QTime(11, 22, 33)); }

  // Whether the store's database has the optional second line table.
  virtual bool localHasSalstd2() const { return true; }

  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_app.settings.stno = QStringLiteral("001");
    m_app.settings.setClock = true;
    m_app.eventPump = [this] { ++m_pumps; };
    m_app.local.setSettings(fixtures::embeddedSettings(
        m_dir.filePath(QStringLiteral("local.db")),
        [this] { return QDateTime(QDate(2017, 2, 3), QTime(10, 0, 7)).addMSecs(++m_ticks); }));
    m_app.local.open();
    schema::createOrUpgradeTables(m_app.local);
    m_local.createTables(localHasSalstd2());
    m_app.remote.setSettings(fixtures::embeddedSettings(m_dir.filePath(QStringLiteral("remote.db")),
                                                        [] { return headOfficeTime(); }));
    m_app.remote.open();
    m_remote.createTables();
    m_app.local.setStatementObserver([this](const QString& sql) { m_localSent << sql; });
    m_app.remote.setStatementObserver([this](const QString& sql) { m_remoteSent << sql; });
  }

  void request(const QVariant& salno) {
    m_app.local.execute(
        QStringLiteral("insert into s_dtlog (stno,item,itmdsc,trndt,usrid,entdt) values "
                       "('001','R01',?,getdate(),'app',getdate())"),
        {salno});
  }

  static int count(db::Connection& c, const QString& sql) {
    db::Rowset r = c.query(sql);
    r.first();
    return r.value(0).toInt();
  }
  int requests() {
    return count(m_app.local,
                 QStringLiteral("select count(*) from s_dtlog where stno='001' and item='R01'"));
  }
  // Every row of `table` in key order, each as its values joined by "|", on one side.
  static QStringList dump(db::Connection& c, const QString& table, const QString& order) {
    QStringList out;
    for (db::Rowset r = c.query(QStringLiteral("select * from %1 order by %2").arg(table, order));
         !r.eof(); r.next()) {
      QStringList values;
      for (int i = 0; i < r.columnCount(); ++i) values << r.value(i).toString();
      out << values.join(QLatin1Char('|'));
    }
    return out;
  }
  // Document-log rows as "stno|sheet|dir|remark".
  QStringList documentLog() {
    QStringList out;
    for (db::Rowset r = m_app.local.query(QStringLiteral("select * from s_dtlog3 order by serial"));
         !r.eof(); r.next()) {
      out << QStringList{r.text(QStringLiteral("stno")), r.text(QStringLiteral("sheet")),
                         r.text(QStringLiteral("dir")), r.text(QStringLiteral("remark"))}
                 .join(QLatin1Char('|'));
    }
    return out;
  }
  // The statements sent on `sent` that name `word`.
  static QStringList naming(const QStringList& sent, const QString& word) {
    QStringList out;
    for (const QString& s : sent) {
      if (s.contains(word, Qt::CaseInsensitive)) out << s;
    }
    return out;
  }

  QTemporaryDir m_dir;
  dt::test::OperatorRecorder m_op;
  dt::test::StatusRecorder m_status;
  state::AppState m_app{m_op, m_status};
  fixtures::PosFixture m_local{m_app.local};
  fixtures::PosFixture m_remote{m_app.remote};
  dt::test::ClockRecorder m_clock;
  QStringList m_localSent;
  QStringList m_remoteSent;
  int m_pumps = 0;
  int m_ticks = 0;
};

}  // namespace dt::transfer::test
