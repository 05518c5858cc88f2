// The window on the real core: the start-up sequence on real configuration files as the
// operator sees it (warnings, title, labels, indicator), the start-up step on the embedded
// engine, and the clicks that reach the scheduler.
#include "ScreensTestSupport.h"
#include "clock/SystemClockSetter.h"
#include "fixtures/PosFixture.h"
#include "screens/CoreWiring.h"
#include "screens/MainWindow.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QToolButton>

namespace dt::screens {
namespace {

using Kind = test::MessageRecorder::Kind;
// Base window title. Backup mode appends a suffix to it, but the tray tooltip keeps it unchanged
// (compare the title and tooltip checks in the complete-configuration test).
const QString kTitle = QStringLiteral("資料傳輸程式v2.0_170203");
// Every missing-value line ends with this terminator, the last one included. A warning for several
// values is therefore their lines joined with no separator.
const QString kEnd = QStringLiteral("\n\r");

// Records the clock settings instead of touching the machine's clock.
class RecordingClock : public clock::SystemClockSetter {
 public:
  // Keeps a reference to the fixture's vector. The fixture declares clockSets before core, so the
  // vector is built before this clock and destroyed after it.
  explicit RecordingClock(std::vector<clock::SystemTime>& sets) : m_sets(sets) {}
  int baseBiasMinutes() const override { return -480; }
  // Each setting is appended rather than applied, so tests count clock settings by the vector's
  // size.
  void setSystemTime(const clock::SystemTime& utc) override { m_sets.push_back(utc); }

 private:
  std::vector<clock::SystemTime>& m_sets;
};

// Members are built in declaration order: op before window, which takes it by reference, and
// window before core, which takes the window. The constructor body then points the window at a
// config path that does not yet exist.
class CoreWiringTest : public ::testing::Test {
 protected:
  CoreWiringTest() {
    // The file only exists once writeConfig runs, so a test that skips writeConfig sees the
    // missing-file path.
    window.state().configPath = dir.filePath("dt.ini");
    // Enables the tray, so the tray tooltip can be checked after start-up.
    window.setNotificationArea(true);
    // The window's clicks and start-up go to the real core through these hooks.
    window.setHooks(core.hooks());
  }
  // A configuration with every required value; `changes` replaces or adds keys ("KEY=value").
  void writeConfig(const QStringList& changes) {
    // Default lines hold every required value. OUTimer=5 is the value the timer tests expect to
    // find unchanged after a refused save.
    QStringList lines = {"STNO=A001",   "MACID=01",       "SVR1=head", "DBNM1=hq",
                         "SVR2=sqlite", "DBNM2=store.db", "OUTimer=5", "blBAK=N"};
    // A change such as "blBAK=Y" gives the key "blBAK=". That removes "blBAK=N" and appends the
    // new line at the end. Including '=' keeps "SVR1=" from also removing a key like "SVR10=".
    for (const QString& change : changes) {
      const QString key = change.section('=', 0, 0) + '=';
      lines.removeIf([&key](const QString& l) { return l.startsWith(key); });
      lines << change;
    }
    QFile file(window.state().configPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly, QFile::ReadOwner | QFile::WriteOwner));
    // Writes a [DT] section with CRLF line endings as UTF-8. The timer-save tests look for
    // "OUTimer=…\r\n" in this format.
    file.write(("[DT]\r\n" + lines.join("\r\n") + "\r\n").toUtf8());
  }
  // Runs the start-up sequence before showing the window. Warnings and errors land in op, since
  // the recorder stands in for message boxes.
  void start() {
    window.startUp();
    window.show();
  }
  QStringList warnings() const {
    QStringList texts;
    for (const auto& m : op.messages) {
      if (m.kind == Kind::Warning) texts << m.text;
    }
    return texts;
  }
  // The connection indicator becomes enabled only at the very end of the sequence. Tests use it to
  // tell whether the sequence ran to completion.
  bool indicatorEnabled() { return window.panels().connectionButton->isEnabled(); }

  QTemporaryDir dir;
  test::MessageRecorder op;
  MainWindow window{op};
  std::vector<clock::SystemTime> clockSets;
  CoreWiring core{window, std::make_unique<RecordingClock>(clockSets)};
};

// With no file at all there is one warning, but the sequence still sets the title and clock text
// and enables the indicator. The remote-server label stays empty because no value was read.
TEST_F(CoreWiringTest, MissingFileWarnsAndStillFinishesTheSequence) {
  start();
  EXPECT_EQ(warnings(), QStringList({QStringLiteral(" 尚未設定參數 !! ")}));
  EXPECT_EQ(window.windowTitle(), kTitle);
  EXPECT_FALSE(window.panels().clockPanel->text().isEmpty());
  EXPECT_TRUE(indicatorEnabled());
  EXPECT_EQ(window.panels().remoteServer->text(), QString());
}

TEST_F(CoreWiringTest, OneMissingValueWarnsAndStopsTheSequence) {
  // MACID is emptied and blBAK=Y is set. The sequence stops at the warning, so the title keeps no
  // backup suffix even though the flag is Y.
  writeConfig({"MACID=", "blBAK=Y"});
  // Pumps events for 20 ms while the warning is "open", as a modal box would. The window must
  // still be visible afterwards, so stopping the sequence does not close it.
  op.duringMessage = [](const auto&) { test::runEventsFor(20); };
  start();
  EXPECT_EQ(warnings(), QStringList({QStringLiteral("[機號]參數未輸入!") + kEnd}));
  EXPECT_EQ(window.windowTitle(), kTitle);
  EXPECT_FALSE(indicatorEnabled());
  test::runEventsFor(20);
  EXPECT_TRUE(window.isVisible());
}

TEST_F(CoreWiringTest, EverySixMissingValuesInOneWarningInOrder) {
  // Seven keys are blanked, but SVR2 produces no line, so six lines come in a fixed order.
  // Whitespace-only values (STNO, OUTimer) count as missing.
  writeConfig({"STNO= ", "MACID=", "SVR1=", "DBNM1=", "SVR2=", "DBNM2=", "OUTimer=  "});
  start();
  const QString expected =
      QStringLiteral("[店號]參數未輸入!!") + kEnd + QStringLiteral("[機號]參數未輸入!") + kEnd +
      QStringLiteral("[遠端伺服器]參數未輸入!") + kEnd + QStringLiteral("[遠端資料庫]參數未輸入!") +
      kEnd + QStringLiteral("[本機資料庫]參數未輸入!") + kEnd + QStringLiteral("[計時器]未輸入!") +
      kEnd;
  EXPECT_EQ(warnings(), QStringList({expected}));
  EXPECT_FALSE(indicatorEnabled());
}

// No warning for an empty local server; the connection is then tried with an empty server
// name, which fails into the error box and ends the sequence before the indicator.
TEST_F(CoreWiringTest, EmptyLocalServerIsNotRequired) {
  // The only message is an error, not a warning. The check on startUpStepTimer shows the failed
  // connection leaves a retry pending.
  writeConfig({"SVR2="});
  start();
  EXPECT_TRUE(warnings().isEmpty());
  ASSERT_EQ(op.messages.size(), 1u);
  EXPECT_EQ(op.messages[0].kind, Kind::Error);
  EXPECT_FALSE(indicatorEnabled());
  EXPECT_TRUE(window.state().startUpStepTimer.isActive()) << "the start-up step tries once more";
}

TEST_F(CoreWiringTest, CompleteConfigurationFillsTheLabelsAndMarksBackupMode) {
  // The window title gets the backup suffix while the tray tooltip keeps the base title. bstno is
  // filled with the same value as stno.
  writeConfig({"blBAK=Y"});
  start();
  EXPECT_TRUE(op.messages.empty());
  EXPECT_EQ(window.windowTitle(), kTitle + QStringLiteral("(備援模式)"));
  EXPECT_EQ(window.trayIcon().toolTip(), kTitle);
  const MainPanels& p = window.panels();
  EXPECT_EQ(p.remoteServer->text(), "head");
  EXPECT_EQ(p.remoteDatabase->text(), "hq");
  EXPECT_EQ(p.localServer->text(), "sqlite");
  EXPECT_EQ(p.localDatabase->text(), "store.db");
  EXPECT_EQ(p.timerField->text(), "5");
  EXPECT_EQ(window.state().settings.stno, "A001");
  EXPECT_EQ(window.state().settings.bstno, "A001");
  EXPECT_TRUE(indicatorEnabled());
}

TEST_F(CoreWiringTest, LowerCaseBackupFlagIsOff) {
  // Only an upper-case Y turns backup mode on.
  writeConfig({"blBAK=y"});
  start();
  EXPECT_EQ(window.windowTitle(), kTitle);
}

TEST_F(CoreWiringTest, LeadTimeThatIsNotANumberEndsTheSequenceInTheErrorBox) {
  // A non-numeric PRMIN gives one error naming the key or the value. Values read before PRMIN,
  // such as SVR1, are already on the labels.
  writeConfig({"PRMIN=abc"});
  start();
  ASSERT_EQ(op.messages.size(), 1u);
  EXPECT_EQ(op.messages[0].kind, Kind::Error);
  EXPECT_TRUE(op.messages[0].text.contains("PRMIN") || op.messages[0].text.contains("abc"))
      << op.messages[0].text.toStdString();
  // The values read before PRMIN are the running values.
  EXPECT_EQ(window.panels().remoteServer->text(), "head");
  EXPECT_FALSE(indicatorEnabled());
  EXPECT_EQ(window.windowTitle(), kTitle);
}

TEST_F(CoreWiringTest, TimerSaveWritesTheFieldAndRefusesText) {
  writeConfig({});
  start();
  // Clears the start-up messages so only the save's own message is counted.
  op.messages.clear();
  QLineEdit* field = window.panels().timerField;
  // Non-numeric text gives a different error from the zero/negative case in the next test.
  field->setText("x");
  window.panels().saveTimerButton->click();
  ASSERT_EQ(op.messages.size(), 1u);
  EXPECT_EQ(op.messages[0].kind, Kind::Error);
  EXPECT_EQ(op.messages[0].text, QStringLiteral("計時器數值輸入錯誤 !"));

  op.messages.clear();
  field->setText("9");
  window.panels().saveTimerButton->click();
  ASSERT_EQ(op.messages.size(), 1u);
  EXPECT_EQ(op.messages[0].kind, Kind::Information);
  QFile file(window.state().configPath);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The saved value is written back in the file's CRLF format.
  EXPECT_TRUE(file.readAll().contains("OUTimer=9\r\n"));
}

TEST_F(CoreWiringTest, TimerSaveRefusesZeroAndNegativeMinutes) {
  writeConfig({});
  start();
  // Each refused value leaves the default OUTimer=5 in the file. SCOPED_TRACE names the failing
  // input.
  for (const char* text : {"0", "-1", "-30"}) {
    SCOPED_TRACE(text);
    op.messages.clear();
    window.panels().timerField->setText(text);
    window.panels().saveTimerButton->click();
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].kind, Kind::Error);
    EXPECT_EQ(op.messages[0].text, QStringLiteral("計時器數值需為 1 以上的分鐘數 !"));
    QFile file(window.state().configPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("OUTimer=5\r\n"));
  }
}

TEST_F(CoreWiringTest, StartUpStepConnectsListsTaskTypesAndStartsTheScheduler) {
  writeConfig({"SetClock=N"});
  // An interval of 0 lets the start-up step fire on the first event-loop pass. It runs inside
  // runEventsFor, not inside start().
  window.state().startUpStepTimer.setInterval(0);
  start();
  ASSERT_TRUE(window.state().startUpStepTimer.isActive());
  test::runEventsFor(50);
  const MainPanels& p = window.panels();
  EXPECT_EQ(p.localStatus->text(), QStringLiteral("連線正常"));
  EXPECT_EQ(p.localStatus->palette().color(QPalette::WindowText), QColor(0, 128, 0));
  // Five task types are listed, the fifth carrying data 5. The data-item box stays empty until a
  // type is chosen.
  ASSERT_EQ(p.taskTypeBox->count(), 5);
  EXPECT_EQ(p.taskTypeBox->itemText(4), QStringLiteral("電子發票"));
  EXPECT_EQ(p.taskTypeBox->itemData(4).toInt(), 5);
  EXPECT_EQ(p.dataItemBox->count(), 0);
  EXPECT_EQ(p.pauseResumeButton->text(), QStringLiteral("啟動中"));
  EXPECT_FALSE(p.startTime->text().isEmpty());
  EXPECT_TRUE(clockSets.empty()) << "SetClock=N keeps the computer's clock";
  EXPECT_TRUE(op.messages.empty());

  // One click pauses the running scheduler and stops its timer.
  p.pauseResumeButton->click();
  EXPECT_EQ(p.pauseResumeButton->text(), QStringLiteral("暫   停"));
  EXPECT_FALSE(window.state().scheduleTimer.isActive());

  // Run-now with no data item chosen warns instead of running.
  p.runNowButton->click();
  ASSERT_EQ(op.messages.size(), 1u);
  EXPECT_EQ(op.messages[0].kind, Kind::Warning);
  EXPECT_EQ(op.messages[0].text, QStringLiteral("請先選擇資料類別 !"));
}

// The start log sets the clock during the sequence and the start-up step sets it again.
TEST_F(CoreWiringTest, StartUpWritesTheStartLogAndSetsTheClockWhenAllowed) {
  writeConfig({});
  window.state().startUpStepTimer.setInterval(0);
  start();
  // One clock setting comes from the start log during the sequence. The step adds a second once
  // events are run.
  EXPECT_EQ(clockSets.size(), 1u);
  test::runEventsFor(50);
  EXPECT_EQ(clockSets.size(), 2u);
  ASSERT_TRUE(window.state().local.isOpen());
  const db::Rowset starts = window.state().local.query("select * from s_dtStart");
  EXPECT_EQ(starts.rowCount(), 1);
  EXPECT_GT(window.state().local.query("select * from m_sysauto2").columnCount(), 0);
}

// Another program runs this store's schedule (the service on the till next door): the
// start-up step warns with its name and leaves the scheduler paused; once the other one has
// stopped, the operator's resume starts it.
TEST_F(CoreWiringTest, AnotherRunnerOfTheStoreKeepsTheSchedulerPausedWithAWarning) {
  writeConfig({"SetClock=N"});
  window.state().startUpStepTimer.setInterval(0);
  start();
  // Opens a second connection on the store database file in the temporary folder. It inserts a
  // lease for the same STNO and MACID before the pending step has run.
  db::Connection other(fixtures::embeddedSettings(dir.filePath("store.db")));
  other.open();
  other.execute(
      "insert into s_dtLease (stno,macid,host,pid,pstart,started,heartbeat) values "
      "('A001','01','till-2',4242,'',getdate(),getdate())");
  test::runEventsFor(50);
  const MainPanels& p = window.panels();
  // The warning names the other host and process from the lease row.
  EXPECT_EQ(warnings(), QStringList{QStringLiteral("此門市已由 till-2 的程序 4242 執行排程 !")});
  EXPECT_EQ(p.pauseResumeButton->text(), QStringLiteral("暫   停"));
  EXPECT_FALSE(window.state().scheduleTimer.isActive());

  // With the lease row gone, a manual resume succeeds and adds no further warning.
  other.execute("delete from s_dtLease");
  p.pauseResumeButton->click();
  EXPECT_EQ(p.pauseResumeButton->text(), QStringLiteral("啟動中"));
  EXPECT_EQ(warnings().size(), 1);
}

TEST_F(CoreWiringTest, BeforeTheStartUpStepTheSchedulerButtonsAskForTheLocalServer) {
  writeConfig({});
  start();
  // No events have run, so the start-up step has not connected yet. Pause/resume is refused with
  // an error and the button keeps its paused text.
  window.panels().pauseResumeButton->click();
  ASSERT_EQ(op.messages.size(), 1u);
  EXPECT_EQ(op.messages[0].kind, Kind::Error);
  EXPECT_EQ(op.messages[0].text, QStringLiteral("本機伺服器未連線 !"));
  EXPECT_EQ(window.panels().pauseResumeButton->text(), QStringLiteral("暫   停"));
}

}  // namespace
}  // namespace dt::screens
