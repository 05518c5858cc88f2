// The password dialog: the administrator password from the setting, compared exactly as
// typed inside the dialog and trimmed by the caller after it closed.
#include "DialogTestSupport.h"
#include "screens/PasswordDialog.h"

#include <QLineEdit>
#include <QPushButton>

namespace dt::screens {
namespace {

using Kind = test::MessageRecorder::Kind;
const QString kWrong = QStringLiteral(" 密碼錯誤，請重新輸入 !! ");

class PasswordDialogTest : public test::StoreDbTest {
 protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    state().settings.admPwd = QStringLiteral("Store#9");
  }
  PasswordDialog passwordDialog{state(), &window};
};

TEST_F(PasswordDialogTest, LooksAsTheProgramHasIt) {
  EXPECT_EQ(passwordDialog.windowTitle(), QStringLiteral("輸入視窗"));
  EXPECT_EQ(passwordDialog.passwordField->echoMode(), QLineEdit::Password);
  EXPECT_EQ(passwordDialog.okButton->text(), QStringLiteral("確定(&O)"));
  EXPECT_EQ(passwordDialog.exitButton->text(), QStringLiteral("離開(&X)"));
}

// Inside the dialog the text counts exactly as typed: another letter case or a blank after
// it is refused, the dialog stays open and keeps the text.
TEST_F(PasswordDialogTest, ChecksTheTypedTextExactly) {
  struct Case {
    const char* typed;
    bool accepted;
  };
  const Case cases[] = {
      {"Store#9", true},   {"store#9", false},  {"STORE#9", false},
      {"Store#9 ", false}, {" Store#9", false}, {"/morvkil/", false},  // not the built-in one
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    op.messages.clear();
    passwordDialog.show();
    EXPECT_EQ(passwordDialog.passwordField->text(), QString());  // emptied at every showing
    passwordDialog.passwordField->setText(QString::fromUtf8(c.typed));
    passwordDialog.okButton->click();
    EXPECT_EQ(passwordDialog.isVisible(), !c.accepted);
    EXPECT_EQ(passwordDialog.passwordField->text(), QString::fromUtf8(c.typed));
    EXPECT_EQ(texts(Kind::Warning), c.accepted ? QStringList() : QStringList{kWrong});
    passwordDialog.hide();
  }
}

TEST_F(PasswordDialogTest, EnterInTheFieldChecksOnce) {
  passwordDialog.show();
  passwordDialog.passwordField->setText(QStringLiteral("nope"));
  Q_EMIT passwordDialog.passwordField->returnPressed();
  EXPECT_EQ(texts(Kind::Warning), QStringList{kWrong});
  EXPECT_TRUE(passwordDialog.isVisible());
}

// The caller's check trims: a password with a trailing blank, refused by 確定, opens the
// way when the dialog is closed by its close box. 離開 empties the field.
TEST_F(PasswordDialogTest, CallerTrimsWhatTheDialogLeft) {
  test::onModal<PasswordDialog>([](PasswordDialog& d) {
    d.passwordField->setText(QStringLiteral("Store#9 "));
    d.okButton->click();
    d.close();
  });
  EXPECT_TRUE(passwordGiven(passwordDialog, state()));
  EXPECT_EQ(texts(Kind::Warning), QStringList{kWrong});

  test::onModal<PasswordDialog>([](PasswordDialog& d) {
    d.passwordField->setText(QStringLiteral("Store#9"));
    d.exitButton->click();
  });
  EXPECT_FALSE(passwordGiven(passwordDialog, state()));
  EXPECT_EQ(passwordDialog.passwordField->text(), QString());

  test::onModal<PasswordDialog>([](PasswordDialog& d) {
    d.passwordField->setText(QStringLiteral("Store#9"));
    d.okButton->click();
  });
  EXPECT_TRUE(passwordGiven(passwordDialog, state()));
}

}  // namespace
}  // namespace dt::screens
