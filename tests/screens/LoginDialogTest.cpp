// The login dialog and the test records behind testInvoiceField, on the point-of-sale fixture: the
// authority check, the login row, the three test actions, and operator-typed text that
// stays data.
#include "DialogTestSupport.h"
#include "screens/LoginDialog.h"
#include "screens/TestRecords.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace dt::screens {
namespace {

using Kind = test::MessageRecorder::Kind;
const QString kRefused = QStringLiteral("帳號密碼輸入錯誤，請重新輸入!及確認是否為最高權限者");

// SetUp opens the local store, builds the point-of-sale tables and adds users, including one whose
// name and password contain apostrophes. The task code set here is what ends up as prgnm in each
// login row.
class LoginTest : public test::StoreDbTest {
 protected:
  void SetUp() override {
    StoreDbTest::SetUp();
    openLocal();
    fx.createTables();
    fx.addIssuedInvoice();  // users admin (level 1, 1234) and clerk (level 2)
    fx.addUser({.suser = QStringLiteral("o'hara"),
                .spasd = QStringLiteral("x'1"),
                .ssecu = QStringLiteral("1")});
    state().currentTaskCode = QStringLiteral("INVC0701");
  }
  // Counts login rows, so each case can check that exactly zero or one row was added.
  int logins() { return scalar(QStringLiteral("select count(*) from T_Login")).toInt(); }
  // Types into the login dialog and presses 確定.
  static void logIn(LoginDialog& login, const QString& account, const QString& password) {
    login.accountField->setText(account);
    login.passwordField->setText(password);
    login.okButton->click();
  }

  // Built on the window's local connection. The base class's window already exists when this
  // member is initialised.
  fixtures::PosFixture fx{state().local};
};

TEST_F(LoginTest, OnlyTheHighestLevelGetsIn) {
  struct Case {
    const char* account;
    const char* password;
    const char* warning;  // nullptr: admitted
  };
  // An empty account or a whitespace-only password gets the prompt to enter both. A lower-level
  // user, a wrong password and SQL-looking text all get the same refusal. Surrounding spaces are
  // trimmed, and apostrophes are admitted as data.
  const Case cases[] = {
      {"", "1234", "請輸入帳號密碼 !"},
      {"admin", "  ", "請輸入帳號密碼 !"},
      {"clerk", "1234", "帳號密碼輸入錯誤，請重新輸入!及確認是否為最高權限者"},
      {"admin", "12345", "帳號密碼輸入錯誤，請重新輸入!及確認是否為最高權限者"},
      {"admin' --", "x", "帳號密碼輸入錯誤，請重新輸入!及確認是否為最高權限者"},
      {"admin", "' or '1'='1", "帳號密碼輸入錯誤，請重新輸入!及確認是否為最高權限者"},
      {" admin ", " 1234 ", nullptr},
      {"o'hara", "x'1", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.account);
    op.messages.clear();
    // Admission sets remoteInUse, so it is reset before each case.
    state().remoteInUse = false;
    // A fresh dialog for each case, so no status carries over.
    LoginDialog login(state(), {QStringLiteral("dt")}, &window);
    login.show();
    const int before = logins();
    logIn(login, QString::fromUtf8(c.account), QString::fromUtf8(c.password));
    if (c.warning != nullptr) {
      EXPECT_EQ(texts(Kind::Warning), QStringList{QString::fromUtf8(c.warning)});
      EXPECT_EQ(login.status(), QStringLiteral("False"));
      EXPECT_TRUE(login.isVisible());
      EXPECT_FALSE(state().remoteInUse);
      EXPECT_EQ(logins(), before);
    } else {
      EXPECT_TRUE(op.messages.empty());
      EXPECT_EQ(login.status(), QStringLiteral("True"));
      EXPECT_FALSE(login.isVisible());
      EXPECT_TRUE(state().remoteInUse);
      EXPECT_EQ(logins(), before + 1);
    }
  }
  // The two admitted cases leave exactly two rows. Both were logged at the unmoved server time,
  // which is allowed because the accounts differ. usrid repeats the account.
  db::Rowset rows = state().local.query(
      QStringLiteral("select suser,stno,prgnm,usrid,dt,entdt from T_Login order by suser"));
  ASSERT_EQ(rows.rowCount(), 2);
  rows.first();
  EXPECT_EQ(rows.text(QStringLiteral("suser")), QStringLiteral("admin"));
  EXPECT_EQ(rows.text(QStringLiteral("usrid")), QStringLiteral("admin"));
  EXPECT_EQ(rows.text(QStringLiteral("stno")), QStringLiteral("001"));
  EXPECT_EQ(rows.text(QStringLiteral("prgnm")), QStringLiteral("INVC0701"));
  EXPECT_EQ(rows.value(QStringLiteral("dt")).toDateTime(), serverNow());
  EXPECT_EQ(rows.value(QStringLiteral("entdt")).toDateTime(), serverNow());
  rows.next();
  EXPECT_EQ(rows.text(QStringLiteral("suser")), QStringLiteral("o'hara"));
}

// The program's first two arguments fill the boxes at every showing; one is not enough.
TEST_F(LoginTest, CommandLineFillsTheBoxes) {
  // Two arguments after the program name fill both boxes. Hiding, editing and showing again
  // restores the arguments.
  LoginDialog both(state(), {"dt", "admin", "1234"}, &window);
  both.show();
  EXPECT_EQ(both.accountField->text(), QStringLiteral("admin"));
  EXPECT_EQ(both.passwordField->text(), QStringLiteral("1234"));
  EXPECT_EQ(both.passwordField->echoMode(), QLineEdit::Password);
  EXPECT_EQ(both.windowTitle(), QStringLiteral("登錄"));
  both.hide();
  both.accountField->setText(QStringLiteral("other"));
  both.show();
  EXPECT_EQ(both.accountField->text(), QStringLiteral("admin"));

  // With only the account given, both boxes stay empty.
  LoginDialog one(state(), {"dt", "admin"}, &window);
  one.show();
  EXPECT_EQ(one.accountField->text(), QString());
  EXPECT_EQ(one.passwordField->text(), QString());
}

class TestRecordsTest : public LoginTest {
 protected:
  void SetUp() override {
    LoginTest::SetUp();
    // Four items; index 0 is not a test action, and indexes 1–3 are void, allowance and allowance
    // cancellation.
    window.setDataItems({{QStringLiteral("INVC0401"), QStringLiteral("開立發票")},
                         {QStringLiteral("INVC0701"), QStringLiteral("註銷發票")},
                         {QStringLiteral("INVD0401"), QStringLiteral("發票折讓")},
                         {QStringLiteral("INVD0501"), QStringLiteral("折讓作廢")}});
    // Replaces the modal login with a synchronous one. Each call counts a showing, moves the
    // server clock on one second and admits only while admit is true.
    records.setLoginRunner([this](LoginDialog& login) {
      ++loginsShown;
      ++clockTick;  // one login a second: T_Login is keyed by account and time
      login.show();
      if (admit) logIn(login, QStringLiteral("admin"), QStringLiteral("1234"));
      login.hide();
    });
  }
  void choose(int item) { window.panels().dataItemBox->setCurrentIndex(item); }
  // Each change of the text triggers the test action, so setting the same text twice acts only
  // once.
  void type(const QString& text) { window.panels().testInvoiceField->setText(text); }

  TestRecords records{window, {QStringLiteral("dt")}};
  int loginsShown = 0;
  bool admit = true;
};

TEST_F(TestRecordsTest, VoidMarksTheInvoice) {
  choose(1);
  type(QStringLiteral("AB12345678"));
  EXPECT_EQ(loginsShown, 1);
  EXPECT_EQ(texts(Kind::Information), QStringList{QStringLiteral("測試發票用：產生註銷發票")});
  // The void stamps ReupDT with the server time of the login's tick (clockTick is 1 after one
  // login).
  EXPECT_EQ(
      scalar(QStringLiteral("select ReupDT from p_invdtl where invno='AB12345678'")).toDateTime(),
      serverNow().addSecs(clockTick));
}

TEST_F(TestRecordsTest, AllowanceAndItsCancellation) {
  choose(2);
  type(QStringLiteral("AB12345678"));
  EXPECT_EQ(texts(Kind::Information), QStringList{QStringLiteral("測試發票用：產生發票折讓")});
  db::Rowset head = state().local.query(QStringLiteral("select * from m_retsh"));
  ASSERT_EQ(head.rowCount(), 1);
  head.first();
  // The allowance head gets a fixed number and dctp 2, with one detail row.
  EXPECT_EQ(head.text(QStringLiteral("retno")), QStringLiteral("SB0001"));
  EXPECT_EQ(head.text(QStringLiteral("dctp")), QStringLiteral("2"));
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from m_retsd")).toInt(), 1);

  op.messages.clear();
  choose(3);
  // Surrounding spaces are trimmed before the cancellation looks up the invoice.
  type(QStringLiteral(" AB12345678 "));
  EXPECT_EQ(texts(Kind::Information), QStringList{QStringLiteral("測試發票用：產生發票折讓作廢")});
  EXPECT_EQ(scalar(QStringLiteral("select iscal from m_retsh")).toInt(), 1);
  EXPECT_EQ(scalar(QStringLiteral("select CalRmk from m_retsh")).toString(),
            QStringLiteral("已折讓作廢"));
}

// Nothing happens without a login, on the first data item, or with an empty box; every
// change of the text asks for a login of its own.
TEST_F(TestRecordsTest, ActsOnlyAfterALoginOnATestItem) {
  choose(1);
  admit = false;
  type(QStringLiteral("AB12345678"));
  EXPECT_TRUE(texts(Kind::Information).isEmpty());
  admit = true;
  type(QStringLiteral("   "));
  EXPECT_TRUE(texts(Kind::Information).isEmpty());
  choose(0);
  type(QStringLiteral("AB12345678"));
  EXPECT_TRUE(texts(Kind::Information).isEmpty());
  // The refused login, the whitespace text and item 0 each asked for a login, yet none acted.
  EXPECT_EQ(loginsShown, 3);
  EXPECT_TRUE(
      scalar(QStringLiteral("select ReupDT from p_invdtl where invno='AB12345678'")).isNull());
  type(QStringLiteral("AB12345678"));  // the same text again: no change, no login
  EXPECT_EQ(loginsShown, 3);
}

// An apostrophe in the typed invoice number is part of the number: the statements run,
// match nothing, and change nothing else.
TEST_F(TestRecordsTest, ApostropheInTheInvoiceNumberStaysData) {
  for (int item : {1, 2, 3}) {
    SCOPED_TRACE(item);
    op.messages.clear();
    choose(item);
    type(QStringLiteral("x' or '1'='1"));
    EXPECT_EQ(texts(Kind::Error), QStringList());
    EXPECT_EQ(texts(Kind::Information).size(), 1);
    // Resets the box so the next item's text is a change. The empty text itself does not act.
    type(QString());
  }
  EXPECT_TRUE(
      scalar(QStringLiteral("select ReupDT from p_invdtl where invno='AB12345678'")).isNull());
  // The real invoice is untouched and no allowance head was made.
  EXPECT_EQ(scalar(QStringLiteral("select count(*) from m_retsh")).toInt(), 0);
}

// The modal login as the program shows it, prefilled from the command line.
TEST_F(LoginTest, TestRecordWithTheRealModalLogin) {
  window.setDataItems({{QStringLiteral("INVC0401"), QStringLiteral("開立發票")},
                       {QStringLiteral("INVC0701"), QStringLiteral("註銷發票")}});
  TestRecords records(window, {"dt", "admin", "1234"});
  window.panels().dataItemBox->setCurrentIndex(1);
  // The login opens prefilled from the arguments but not yet accepted, so its status starts as
  // "False" until OK is clicked.
  test::onModal<LoginDialog>([](LoginDialog& login) {
    EXPECT_EQ(login.status(), QStringLiteral("False"));
    login.okButton->click();
  });
  window.panels().testInvoiceField->setText(QStringLiteral("AB12345678"));
  EXPECT_EQ(texts(Kind::Information), QStringList{QStringLiteral("測試發票用：產生註銷發票")});
  EXPECT_TRUE(state().remoteInUse);
  EXPECT_EQ(logins(), 1);
}

}  // namespace
}  // namespace dt::screens
