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
    state().admPwd = QStringLiteral("Store#9");
  }
  PasswordDialog pwd{state(), &window};
};

TEST_F(PasswordDialogTest, LooksAsTheProgramHasIt) {
  EXPECT_EQ(pwd.windowTitle(), QStringLiteral("輸入視窗"));
  EXPECT_EQ(pwd.passwordField->echoMode(), QLineEdit::Password);
  EXPECT_EQ(pwd.okButton->text(), QStringLiteral("確定(&O)"));
  EXPECT_EQ(pwd.exitButton->text(), QStringLiteral("離開(&X)"));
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
    pwd.show();
    EXPECT_EQ(pwd.passwordField->text(), QString());  // emptied at every showing
    pwd.passwordField->setText(QString::fromUtf8(c.typed));
    pwd.okButton->click();
    EXPECT_EQ(pwd.isVisible(), !c.accepted);
    EXPECT_EQ(pwd.passwordField->text(), QString::fromUtf8(c.typed));
    EXPECT_EQ(texts(Kind::Warning), c.accepted ? QStringList() : QStringList{kWrong});
    pwd.hide();
  }
}

TEST_F(PasswordDialogTest, EnterInTheFieldChecksOnce) {
  pwd.show();
  pwd.passwordField->setText(QStringLiteral("nope"));
  Q_EMIT pwd.passwordField->returnPressed();
  EXPECT_EQ(texts(Kind::Warning), QStringList{kWrong});
  EXPECT_TRUE(pwd.isVisible());
}

// The caller's check trims: a password with a trailing blank, refused by 確定, opens the
// way when the dialog is closed by its close box. 離開 empties the field.
TEST_F(PasswordDialogTest, CallerTrimsWhatTheDialogLeft) {
  test::onModal<PasswordDialog>([](PasswordDialog& d) {
    d.passwordField->setText(QStringLiteral("Store#9 "));
    d.okButton->click();
    d.close();
  });
  EXPECT_TRUE(passwordGiven(pwd, state()));
  EXPECT_EQ(texts(Kind::Warning), QStringList{kWrong});

  test::onModal<PasswordDialog>([](PasswordDialog& d) {
    d.passwordField->setText(QStringLiteral("Store#9"));
    d.exitButton->click();
  });
  EXPECT_FALSE(passwordGiven(pwd, state()));
  EXPECT_EQ(pwd.passwordField->text(), QString());

  test::onModal<PasswordDialog>([](PasswordDialog& d) {
    d.passwordField->setText(QStringLiteral("Store#9"));
    d.okButton->click();
  });
  EXPECT_TRUE(passwordGiven(pwd, state()));
}

}  // namespace
}  // namespace dt::screens
