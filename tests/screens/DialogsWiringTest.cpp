// The dialogs as the program makes and opens them: created once after the main window,
// parametersButton through the password to the parameters dialog, logButton to the log viewer only
// with the local connection open.
#include "DialogTestSupport.h"
#include "clock/SystemClockSetter.h"
#include "screens/CoreWiring.h"
#include "screens/Dialogs.h"
#include "screens/LoginDialog.h"
#include "screens/ParametersDialog.h"
#include "screens/PasswordDialog.h"
#include "screens/ResendDialog.h"
#include "screens/SettingsGrid.h"
#include "screens/TransferLogViewer.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace dt::screens {
namespace {

using Kind = test::MessageRecorder::Kind;

// Fails the test if anything sets the clock. StoreDbTest turns setClock off, so no setting is
// expected.
class NoClock : public clock::SystemClockSetter {
 public:
  int baseBiasMinutes() const override { return -480; }
  void setSystemTime(const clock::SystemTime&) override { ADD_FAILURE() << "clock set"; }
};

class DialogsWiringTest : public test::StoreDbTest {
 protected:
  // The base SetUp sets the paths and settings first. The dialogs then add their hooks onto the
  // core's set before the window receives them.
  void SetUp() override {
    StoreDbTest::SetUp();
    MainWindowHooks hooks = core.hooks();
    dialogs.addTo(hooks);
    window.setHooks(hooks);
    QFile file(state().configPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Writes only STNO, blBAK and AdmPwd. A later startUp reads the administrator password from
    // here.
    file.write("[DT]\r\nSTNO=001\r\nblBAK=N\r\nAdmPwd=Adm1n\r\n");
  }
  // Must be queued before the click, because the click opens the modal dialog and blocks. A wrong
  // password leaves the dialog open, so it is exited to end the modal loop.
  void typePassword(const QString& typed) {
    test::onModal<PasswordDialog>([typed](PasswordDialog& d) {
      d.passwordField->setText(typed);
      d.okButton->click();
      if (d.isVisible()) d.exitButton->click();
    });
  }

  // Built before dialogs, which takes the core by reference.
  CoreWiring core{window, std::make_unique<NoClock>()};
  Dialogs dialogs{window, core, {QStringLiteral("dt")}};
};

TEST_F(DialogsWiringTest, DialogsAreMadeOnceInTheProgramsOrder) {
  QStringList titles;
  for (QObject* child : window.children()) {
    if (auto* dialog = qobject_cast<QDialog*>(child)) titles << dialog->windowTitle();
  }
  // The order of the window's dialog children is the order they were created in.
  EXPECT_EQ(titles, QStringList({"參數設定", "輸入視窗", "視窗", "時間選擇", "登錄"}));
}

// The administrator password is the setting read at start-up, not the built-in text.
TEST_F(DialogsWiringTest, ParametersOpenBehindThePasswordFromTheSetting) {
  window.startUp();
  EXPECT_EQ(state().settings.admPwd, QStringLiteral("Adm1n"));
  op.messages.clear();

  // A wrong password gives a warning, and the parameters dialog is never shown.
  typePassword(QStringLiteral("/morvkil/"));
  window.panels().parametersButton->click();
  EXPECT_EQ(texts(Kind::Warning), QStringList{QStringLiteral(" 密碼錯誤，請重新輸入 !! ")});
  EXPECT_FALSE(dialogs.parameters().isVisible());

  bool parmShown = false;
  typePassword(QStringLiteral("Adm1n"));
  // The OK in the parameters dialog applies the new values at once: the title gains the backup
  // suffix and SVR1 reaches the remote-server label.
  test::onModal<ParametersDialog>([&parmShown](ParametersDialog& parm) {
    parmShown = true;
    parm.grid->setRowText(QStringLiteral("blBAK"), QStringLiteral("Y"));
    parm.grid->setRowText(QStringLiteral("SVR1"), QStringLiteral("head"));
    parm.okButton->click();
  });
  window.panels().parametersButton->click();
  EXPECT_TRUE(parmShown);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("資料傳輸程式v2.0_170203(備援模式)"));
  EXPECT_EQ(window.panels().remoteServer->text(), QStringLiteral("head"));
}

TEST_F(DialogsWiringTest, LogViewerOpensOnlyWithTheLocalConnection) {
  // Without an open local connection the viewer is refused with an error.
  window.panels().logButton->click();
  EXPECT_EQ(texts(Kind::Error), QStringList{QStringLiteral("本機伺服器未連線 !")});

  openLocal();
  bool shown = false;
  test::onModal<TransferLogViewer>([&shown](TransferLogViewer& log) {
    shown = true;
    log.closeButton->click();
  });
  window.panels().logButton->click();
  EXPECT_TRUE(shown);
  EXPECT_FALSE(dialogs.logViewer().isVisible());
}

// The log viewer's hidden re-send button opens the re-send dialog modally, on the viewer.
TEST_F(DialogsWiringTest, ResendButtonOpensTheResendDialog) {
  openLocal();
  bool shown = false;
  // Both pollers run at the same time. This one fires once the re-send dialog is the active modal
  // window on top of the viewer, and exits it before the viewer closes.
  test::onModal<ResendDialog>([&shown](ResendDialog& dialog) {
    shown = true;
    dialog.exitButton->click();
  });
  test::onModal<TransferLogViewer>([](TransferLogViewer& log) {
    log.resendButton->click();
    log.closeButton->click();
  });
  window.panels().logButton->click();
  EXPECT_TRUE(shown);
  EXPECT_FALSE(dialogs.resend().isVisible());
  EXPECT_TRUE(op.messages.empty());
}

}  // namespace
}  // namespace dt::screens
