#pragma once

#include "db/Connection.h"
#include "fixtures/PosFixture.h"
#include "scheduler/TaskCatalogue.h"
#include "schema/ProgramTables.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QList>
#include <QTemporaryDir>
#include <utility>

namespace dt::screens::test {

// The store's database for the schedule editor: an embedded engine with the program's own
// tables, whose getdate() is fixed at 2017-02-03 10:00:07.457.
struct ScheduleDatabase {
  static QDateTime serverNow() { return QDateTime(QDate(2017, 2, 3), QTime(10, 0, 7, 457)); }

  // Opens `local` on a fresh database file and runs the schema bootstrap on it.
  void open(db::Connection& local) {
    ASSERT_TRUE(dir.isValid());
    local.setSettings(fixtures::embeddedSettings(dir.filePath(QStringLiteral("store.db")),
                                                 [] { return serverNow(); }));
    local.open();
    schema::createOrUpgradeTables(local);
  }

  // One schedule row as another program (or another computer) wrote it.
  static void addRow(db::Connection& local, const QString& macid, const QString& stno,
                     const QString& prgnm, int seq, const QString& btime = QStringLiteral("0800"),
                     const QString& etime = QStringLiteral("0900")) {
    fixtures::PosFixture(local).insert(QStringLiteral("m_sysauto2"),
                                       {{"macid", macid},
                                        {"stno", stno},
                                        {"prgnm", prgnm},
                                        {"seq", seq},
                                        {"btime", btime},
                                        {"etime", etime},
                                        {"act", QStringLiteral("*")}});
  }

  // The task types as the start-up step lists them.
  static QList<std::pair<int, QString>> taskTypes() {
    const scheduler::TaskCatalogue c = scheduler::standardCatalogue();
    QList<std::pair<int, QString>> types;
    for (int i = 1; i <= 10; ++i) {
      if (!c.groupNames[static_cast<std::size_t>(i)].isEmpty()) {
        types.append({i, c.groupNames[static_cast<std::size_t>(i)]});
      }
    }
    return types;
  }

  QTemporaryDir dir;
};

}  // namespace dt::screens::test
