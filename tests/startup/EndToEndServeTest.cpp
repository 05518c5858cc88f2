#include "db/Rowset.h"
#include "fixtures/PosFixture.h"
#include "scheduler/ErrorBox.h"
#include "scheduler/Scheduler.h"
#include "scheduler/TaskRegistry.h"
#include "startup/StandardStartup.h"
#include "startup/StandardTasks.h"
#include "startup/Startup.h"
#include "state/AppState.h"
#include "support/ClockRecorder.h"
#include "support/FtpServerFixture.h"
#include "support/Recorders.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace dt::startup {
namespace {

using scheduler::ErrorBox;
using scheduler::Scheduler;
using scheduler::TaskRegistry;
using state::StatusOutput;

// The program as `dtctl serve` runs it, in one process: the start-up sequence and the
// start-up step with the standard hooks, the schedule tick and the runner with the standard
// tasks, on a store whose database is an embedded one with the point-of-sale tables and a
// due invoice, and a real FTP server as the service centre. The server's clock is injected,
// and the handlers are called as their timers would call them.
class EndToEndServe : public ::testing::Test {
 protected:
  EndToEndServe() {
    m_config = m_dir.filePath(QStringLiteral("store.ini"));
    QFile ini(m_config);
    EXPECT_TRUE(ini.open(QIODevice::WriteOnly, QFile::ReadOwner | QFile::WriteOwner));
    ini.write(
        "[DT]\r\nSTNO=001\r\nMACID=01\r\nSVR1=sqlite\r\nDBNM1=remote.db\r\nSVR2=sqlite\r\n"
        "DBNM2=local.db\r\nOUTimer=5\r\nSetClock=Y\r\neInvPath=" +
        m_dir.filePath(QStringLiteral("einv")).toUtf8() + "\r\neFTPIP=" + m_centre.host().toUtf8() +
        "\r\neFTPPort=" + QByteArray::number(m_centre.port()) + "\r\neFTPACC=" +
        m_centre.user().toUtf8() + "\r\neFTPPWD=" + m_centre.password().toUtf8() + "\r\n");
    QDir().mkpath(m_dir.filePath(QStringLiteral("einv")));
    m_centre.makeDir(QStringLiteral("C0401/SRC"));
    registerStandardTasks(registry);
    state.checkInvoiceKeys = true;
    ini.close();
    state.configPath = m_config;
    state.serverClock = [this] { return m_now; };
    state.localClock = [this] { return m_now; };
    state.eventPump = [] {};
    db::Connection pos(
        fixtures::embeddedSettings(m_dir.filePath(QStringLiteral("local.db")), state.serverClock));
    pos.open();
    fixtures::PosFixture fixture(pos);
    fixture.createTables();
    fixture.addIssuedInvoice();
  }

  static QDateTime at(const QString& hhmmss, int msecs = 0) {
    return QDateTime(QDate(2017, 2, 3), QTime::fromString(hhmmss, QStringLiteral("hh:mm:ss")))
        .addMSecs(msecs);
  }

  void addScheduleRow(const QString& macid, const QString& prgnm, const QString& act) {
    state.local.execute(
        QStringLiteral("insert into m_sysauto2 (macid,stno,prgnm,seq,btime,etime,act,w5) "
                       "values (?,'001',?,1,'0800','0900',?,1)"),
        {macid, prgnm, act});
  }

  int count(const QString& sql) { return state.local.query(sql).value(0).toInt(); }

  QTemporaryDir m_dir;
  dt::test::FtpServerFixture m_centre;
  QString m_config;
  QDateTime m_now = at(QStringLiteral("07:58:20"));  // a Friday
  dt::test::OperatorRecorder op;
  dt::test::StatusRecorder status;
  state::AppState state{op, status};
  test::ClockRecorder clock;
  ErrorBox errors{op};
  TaskRegistry registry;
  Scheduler scheduler{state, registry, errors};
  Startup startup{state, scheduler, errors, standardStartupHooks(state, &clock)};
};

TEST_F(EndToEndServe, StartUpTickAndRunnerWorkTheDueTasksOff) {
  // The start-up sequence: tables made, start row written, the clock set from the server.
  ASSERT_EQ(startup.run(), Startup::Outcome::Completed);
  EXPECT_TRUE(state.startUpStepTimer.isActive());
  EXPECT_TRUE(state.runnerTimer.isActive());
  EXPECT_FALSE(state.local.isOpen());

  // One second later the start-up step opens the database for good and starts the scheduler.
  m_now = at(QStringLiteral("07:58:21"), 457);
  startup.runStartUpStep();
  EXPECT_FALSE(state.startUpStepTimer.isActive());
  EXPECT_TRUE(scheduler.isRunning());
  EXPECT_EQ(state.scheduleTimer.interval(), 5 * 60000);
  EXPECT_EQ(state.schedulerStartText, QStringLiteral("07:58"));
  EXPECT_EQ(status.labelTexts(StatusOutput::Label::Local),
            QStringList{QStringLiteral("連線正常/green")});
  EXPECT_EQ(count(QStringLiteral("select count(*) from s_dtStart where stno='001' and macid='01' "
                                 "and remark='DT-170203 '")),
            1);
  // Set twice, from the start log and from the start-up step: 07:58 local at a bias of -480.
  ASSERT_EQ(clock.sets.size(), 2u);
  EXPECT_EQ(clock.sets.back(), (clock::SystemTime{2017, 2, 2, 23, 58, 21, 0, 0}));

  addScheduleRow(QStringLiteral("01"), QStringLiteral("INVC0401"), QStringLiteral("*"));
  addScheduleRow(QStringLiteral("01"), QStringLiteral("INVUPLOAD"), QStringLiteral("*"));
  addScheduleRow(QStringLiteral("02"), QStringLiteral("INVC0501"), QStringLiteral("*"));

  // The first tick, five minutes on: both rows of this computer are due.
  m_now = at(QStringLiteral("08:03:21"), 460);
  scheduler.scheduleTick();
  EXPECT_EQ(state.taskQueue,
            (QStringList{QStringLiteral("INVC0401"), QStringLiteral("INVUPLOAD")}));
  EXPECT_EQ(count(QStringLiteral("select count(*) from s_dtLive where stno='001' and "
                                 "usrid='app' and prgnm in ('INVC0401','INVUPLOAD')")),
            2);

  // The runner works them off in order and closes the head-office connection again.
  status.clear();
  scheduler.runnerTick();
  EXPECT_TRUE(state.taskQueue.isEmpty());
  EXPECT_EQ(status.labelTexts(StatusOutput::Label::Remote),
            (QStringList{QStringLiteral("連線正常/green"), QStringLiteral("連線中斷/red")}));
  EXPECT_EQ(status.activities.first(), QStringLiteral("INVC0401 處理中..."));
  EXPECT_TRUE(status.activities.contains(QStringLiteral("INVUPLOAD 處理中...")));
  EXPECT_EQ(status.activities.last(), QStringLiteral(" 2017/02/03 08:03 傳送完成...."));
  EXPECT_TRUE(state.runnerTimer.isActive());
  EXPECT_TRUE(op.messages.empty()) << op.messages.front().text.toStdString();
  // The same tick wrote yesterday's reconciliation, once.
  EXPECT_TRUE(QFile::exists(m_dir.filePath(QStringLiteral("einv/REPORT/20170202.csv"))));

  // The invoice went out as a message, reached the service centre and was archived under
  // the day the program started, with its written-row and its upload row.
  const QStringList sent =
      QDir(m_centre.homePath() + QStringLiteral("/C0401/SRC")).entryList(QDir::Files);
  ASSERT_EQ(sent.size(), 1);
  EXPECT_TRUE(sent.first().contains(QStringLiteral("_AB12345678_"))) << sent.first().toStdString();
  EXPECT_TRUE(QDir(m_dir.filePath(QStringLiteral("einv/C0401/SRC"))).isEmpty());
  EXPECT_TRUE(
      QFile::exists(m_dir.filePath(QStringLiteral("einv/C0401/BAK/20170203/")) + sent.first()));
  EXPECT_EQ(count(QStringLiteral("select count(*) from s_invuplog where invno='AB12345678' and "
                                 "sts2='1' and salno='upload' and filnm='") +
                  sent.first() + QStringLiteral("'")),
            1);
  EXPECT_EQ(count(QStringLiteral("select count(*) from s_invuplog where sts2<>'1'")), 0);
  EXPECT_EQ(count(QStringLiteral("select qty from s_dtlog where stno='001' and "
                                 "item='INVUPLOAD'")),
            1);

  // The next tick lies inside the window that already ran: nothing more today.
  m_now = at(QStringLiteral("08:08:21"), 470);
  scheduler.scheduleTick();
  EXPECT_TRUE(state.taskQueue.isEmpty());
  EXPECT_EQ(count(QStringLiteral("select count(*) from s_dtLive")), 2);
}

}  // namespace
}  // namespace dt::startup
