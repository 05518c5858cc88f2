#include "scheduler/ErrorBox.h"
#include "scheduler/ScheduleTick.h"
#include "schema/SchemaSteps.h"
#include "state/AppState.h"
#include "support/Recorders.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace dt::scheduler {
namespace {

using state::StatusOutput;

// The schedule tick on the embedded engine: the schedule statement and the liveness rows
// as the program sends them, against the program's own table definitions.
class EngineTick : public ::testing::Test {
 protected:
  EngineTick() {
    state.settings.stno = QStringLiteral("S001");
    state.settings.macid = QStringLiteral("01");
    state.settings.outTimer = QStringLiteral("5");
    state.settings.svr2 = QStringLiteral("sqlite");
    state.settings.dbnm2 = m_dir.filePath(QStringLiteral("pos.db"));
    state.serverClock = [this] { return m_now; };
    state.eventPump = [] {};
    state.local.setSettings(state.localSettings());
    state.local.open();
    state.local.execute(schema::statementOf(schema::Step::DtLive));
    state.local.execute(schema::statementOf(schema::Step::SysAuto2));
    state.schedulerStartTime = QDateTime(QDate(2017, 2, 3), QTime(7, 58, 20));
    m_now = QDateTime(QDate(2017, 2, 3), QTime(8, 3, 20, 350));  // a Friday
  }

  void addRow(const QString& macid, const QString& prgnm, const QString& act, int seq,
              const QString& w5 = QStringLiteral("1")) {
    state.local.execute(
        QStringLiteral("insert into m_sysauto2 (macid,stno,prgnm,seq,btime,etime,act,w5) "
                       "values (?,?,?,?,?,?,?,%1)")
            .arg(w5),
        {macid, QStringLiteral("S001"), prgnm, seq, QStringLiteral("0800"), QStringLiteral("0900"),
         act});
  }

  QTemporaryDir m_dir;
  QDateTime m_now;
  dt::test::OperatorRecorder op;
  dt::test::StatusRecorder status;
  state::AppState state{op, status};
  ErrorBox errors{op};
};

TEST_F(EngineTick, QueuesThisComputersDueRowsAndWritesTheirLivenessRows) {
  addRow(QStringLiteral("01"), QStringLiteral("INVC0401"), QStringLiteral("*"), 1);
  addRow(QStringLiteral("01"), QStringLiteral("INVUPLOAD"), QStringLiteral("1"), 2);
  addRow(QStringLiteral("02"), QStringLiteral("INVC0501"), QStringLiteral("*"), 3);   // another PC
  addRow(QStringLiteral("01"), QStringLiteral("INVC0701"), QStringLiteral("13"), 4);  // never read
  addRow(QStringLiteral("01"), QStringLiteral("INVD0401"), QStringLiteral("a"), 5);   // never read
  addRow(QStringLiteral("01"), QStringLiteral("INVD0501"), QStringLiteral("*"), 6,
         QStringLiteral("NULL"));  // week day empty
  scheduleTick(state, errors);
  EXPECT_EQ(state.taskQueue,
            (QStringList{QStringLiteral("INVC0401"), QStringLiteral("INVUPLOAD")}));
  EXPECT_EQ(status.labelTexts(StatusOutput::Label::Local),
            QStringList{QStringLiteral("連線正常/green")});
  db::Rowset live = state.local.query(
      QStringLiteral("select stno, prgnm, usrid, chkdt, entdt from s_dtLive order by serial"));
  ASSERT_EQ(live.rowCount(), 2);
  EXPECT_EQ(live.text(QStringLiteral("prgnm")), QStringLiteral("INVC0401"));
  EXPECT_EQ(live.text(QStringLiteral("usrid")), QStringLiteral("app"));
  EXPECT_EQ(live.text(QStringLiteral("stno")), QStringLiteral("S001"));
  EXPECT_EQ(live.value(QStringLiteral("chkdt")).toDateTime(), m_now);
  EXPECT_EQ(state.lastTickText, QStringLiteral("08:03"));
}

TEST_F(EngineTick, ARepetitionTheServerCannotCastFailsTheStatement) {
  addRow(QStringLiteral("01"), QStringLiteral("INVC0401"), QStringLiteral("*"), 1);
  addRow(QStringLiteral("01"), QStringLiteral("INVUPLOAD"), QStringLiteral("1.5"), 2);
  scheduleTick(state, errors);
  EXPECT_EQ(status.labelTexts(StatusOutput::Label::Local),
            QStringList{QStringLiteral("連線失敗/red")});
  EXPECT_TRUE(state.taskQueue.isEmpty());
}

TEST_F(EngineTick, ATaskCodeTooLongForTheLivenessLogEndsTheTickAfterQueueingIt) {
  addRow(QStringLiteral("01"), QStringLiteral("INVUPLOAD_LONG"), QStringLiteral("*"), 1);
  addRow(QStringLiteral("01"), QStringLiteral("INVC0401"), QStringLiteral("*"), 2);
  EXPECT_ANY_THROW(scheduleTick(state, errors));
  EXPECT_EQ(state.taskQueue, QStringList{QStringLiteral("INVUPLOAD_LONG")});
}

}  // namespace
}  // namespace dt::scheduler
