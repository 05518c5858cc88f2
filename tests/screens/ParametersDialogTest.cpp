// The parameters dialog on real configuration files: rows and editors, saving on page
// change and on 確定, the e-invoice type rule, the first-time setup on the embedded engine
// and the running values that follow each save.
#include "DialogTestSupport.h"
#include "config/IniFile.h"
#include "config/SettingsTable.h"
#include "logs/StartLog.h"
#include "screens/ParametersDialog.h"
#include "screens/SettingsGrid.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace dt::screens {
namespace {

using Kind = test::MessageRecorder::Kind;
const QString kParam = QStringLiteral("參數設定");
const QString kEInv = QStringLiteral("電子發票");
const QString kTitle = QStringLiteral("資料傳輸程式v2.0_170203");

class ParametersDialogTest : public test::StoreDbTest {
 protected:
  ParametersDialog::Hooks hooks() {
    ParametersDialog::Hooks h;
    h.createOrUpgradeTables = [](db::Connection& local) { schema::createOrUpgradeTables(local); };
    h.writeStartLog = [](state::AppState& s, const QString& str) {
      logs::StartLogPlatform platform;
      platform.localAddresses = [] { return QStringList{QStringLiteral("10.1.2.3")}; };
      logs::writeStartLog(s, str, platform);
    };
    h.setTitle = [this](const QString& title) { titles << title; };
    return h;
  }
  QString path() { return state().configPath; }
  void writeConfig(const QByteArray& bytes) {
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  QString value(const char* key) {
    return config::IniFile::readString(path(), QStringLiteral("DT"), QString::fromLatin1(key),
                                       QStringLiteral("<absent>"));
  }
  void set(const char* key, const QString& text) {
    parm.grid->setRowText(QString::fromLatin1(key), text);
  }
  QString shown(const char* key) const {
    QWidget* editor = parm.grid->editorOf(QString::fromLatin1(key));
    if (auto* box = qobject_cast<QComboBox*>(editor)) return box->currentText();
    return editor ? static_cast<QLineEdit*>(editor)->text() : QStringLiteral("<no row>");
  }
  int startRows(const QString& remark) {
    return scalar(QStringLiteral("select count(*) from s_dtStart where remark='%1'").arg(remark))
        .toInt();
  }

  QStringList titles;
  ParametersDialog parm{state(), hooks(), &window};
};

TEST_F(ParametersDialogTest, PagesShowTheirRowsInOrderWithTheStoredValues) {
  writeConfig(
      "[DT]\r\nSTNO=001\r\nprmin=5\r\ntrnochk=Y\r\neInvType=08\r\neMIG=4.1\r\n"
      "eFTPPWD=secret\r\n");
  parm.show();
  EXPECT_EQ(parm.windowTitle(), kParam);
  EXPECT_EQ(parm.pageList->currentItem()->text(), kParam);
  EXPECT_EQ(parm.shownPage(), config::Page::Parameters);
  EXPECT_EQ(parm.grid->keys(),
            QStringList({"STNO", "BSTNO", "MACID", "SVR1", "DBNM1", "SVR2", "DBNM2", "trnochk",
                         "PRMIN", "PRHR", "spbyst", "blBAK", "WCusNO", "WHouse"}));
  EXPECT_EQ(parm.grid->captionOf(QStringLiteral("PRMIN")), QStringLiteral("傳送提前時間(分鐘)"));
  EXPECT_EQ(shown("STNO"), QStringLiteral("001"));
  EXPECT_EQ(shown("PRMIN"), QStringLiteral("05"));  // format "00"
  EXPECT_EQ(shown("PRHR"), QString());
  EXPECT_EQ(shown("trnochk"), QStringLiteral("Y"));
  EXPECT_TRUE(qobject_cast<QComboBox*>(parm.grid->editorOf(QStringLiteral("blBAK")))->isEditable());

  parm.choosePage(config::Page::EInvoice);
  EXPECT_EQ(parm.shownPage(), config::Page::EInvoice);
  EXPECT_EQ(parm.grid->keys(), QStringList({"eInvPath", "eInvType", "eMIG", "eFTPIP", "eFTPPort",
                                            "eFTPPath", "eFTPACC", "eFTPPWD", "eFTPPassive"}));
  EXPECT_EQ(parm.grid->captionOf(QStringLiteral("eMIG")), QStringLiteral("電子發票訊息版本"));
  EXPECT_EQ(shown("eInvType"), QStringLiteral("08:特種稅額計算之電子發票"));
  EXPECT_EQ(shown("eMIG"), QStringLiteral("4.1"));
  auto* mig = qobject_cast<QComboBox*>(parm.grid->editorOf(QStringLiteral("eMIG")));
  ASSERT_NE(mig, nullptr);
  EXPECT_FALSE(mig->isEditable());
  EXPECT_EQ(mig->count(), 2);
  EXPECT_EQ(mig->itemText(0), QStringLiteral("3.1"));

  // The FTP password is masked and shown only on request.
  auto* ftpPwd = qobject_cast<QLineEdit*>(parm.grid->editorOf(QStringLiteral("eFTPPWD")));
  ASSERT_NE(ftpPwd, nullptr);
  EXPECT_EQ(ftpPwd->text(), QStringLiteral("secret"));
  EXPECT_EQ(ftpPwd->echoMode(), QLineEdit::Password);
  auto* reveal = ftpPwd->findChild<QAction*>(QStringLiteral("revealPassword"));
  ASSERT_NE(reveal, nullptr);
  reveal->trigger();
  EXPECT_EQ(ftpPwd->echoMode(), QLineEdit::Normal);
  reveal->trigger();
  EXPECT_EQ(ftpPwd->echoMode(), QLineEdit::Password);
}

TEST_F(ParametersDialogTest, InvoiceTypeShowsTheGeneralEntryForAnythingButExactly08) {
  for (const char* stored : {"07", "", "8", "09"}) {
    SCOPED_TRACE(stored);
    writeConfig(QByteArray("[DT]\r\neInvType=") + stored + "\r\n");
    parm.show();
    parm.choosePage(config::Page::EInvoice);
    EXPECT_EQ(shown("eInvType"), QStringLiteral("07:一般稅額計算之電子發票"));
    parm.hide();
  }
}

// Confirming writes the page and hands every value to the running program at once: the
// connection labels, the title suffix, an emptied lead time as 0.
TEST_F(ParametersDialogTest, ConfirmSavesThePageAndUpdatesTheRunningValues) {
  writeConfig("[DT]\r\nSTNO=001\r\nPRMIN=5\r\nblBAK=N\r\nOUTimer=5\r\n");
  parm.show();
  set("PRMIN", QString());
  set("SVR1", QStringLiteral(" head "));
  set("DBNM1", QStringLiteral("hq"));
  set("MACID", QStringLiteral("02"));
  set("blBAK", QStringLiteral("Y"));
  set("PRHR", QStringLiteral("07"));
  parm.okButton->click();
  EXPECT_EQ(texts(Kind::Information), QStringList{QStringLiteral(" 傳輸參數設定完成 !! ")});
  EXPECT_FALSE(parm.isVisible());
  EXPECT_EQ(value("PRMIN"), QString());
  EXPECT_EQ(value("SVR1"), QStringLiteral("head"));
  EXPECT_EQ(value("PRHR"), QStringLiteral("7"));
  EXPECT_EQ(value("OUTimer"), QStringLiteral("5"));  // not a key of the dialog
  EXPECT_EQ(state().settings.prmin, 0);
  EXPECT_EQ(state().settings.prhr, 7);
  EXPECT_EQ(state().settings.svr1, QStringLiteral("head"));
  EXPECT_EQ(state().settings.dbnm1, QStringLiteral("hq"));
  EXPECT_EQ(state().settings.macid, QStringLiteral("02"));
  EXPECT_TRUE(state().settings.blBAK);
  ASSERT_FALSE(titles.isEmpty());
  EXPECT_EQ(titles.last(), kTitle + QStringLiteral("(備援模式)"));

  // Opened again, the rows show what the file now holds.
  parm.show();
  EXPECT_EQ(shown("SVR1"), QStringLiteral("head"));
  EXPECT_EQ(shown("PRHR"), QStringLiteral("07"));
  EXPECT_EQ(shown("PRMIN"), QString());
}

// Leaving a page by the list stores it even when the dialog is then left with 離開;
// 離開 itself stores nothing.
TEST_F(ParametersDialogTest, PageChangeSavesAndExitDoesNot) {
  writeConfig("[DT]\r\nSTNO=001\r\neInvPath=/old\r\n");
  parm.show();
  set("STNO", QStringLiteral("002"));
  parm.choosePage(config::Page::EInvoice);
  EXPECT_EQ(value("STNO"), QStringLiteral("002"));
  EXPECT_EQ(state().settings.stno, QStringLiteral("002"));
  set("eInvPath", QStringLiteral("/new"));
  parm.exitButton->click();
  EXPECT_FALSE(parm.isVisible());
  EXPECT_EQ(value("eInvPath"), QStringLiteral("/old"));
  EXPECT_TRUE(op.messages.empty());
}

TEST_F(ParametersDialogTest, MessageVersionRowIsSavedAndApplied) {
  writeConfig("[DT]\r\neMIG=3.1\r\n");
  parm.show();
  parm.choosePage(config::Page::EInvoice);
  set("eInvType", QStringLiteral("08:特種稅額計算之電子發票"));
  set("eMIG", QStringLiteral("4.1"));
  set("eFTPPWD", QStringLiteral("pw"));
  parm.okButton->click();
  EXPECT_EQ(value("eMIG"), QStringLiteral("4.1"));
  EXPECT_EQ(value("eInvType"), QStringLiteral("08"));
  EXPECT_EQ(state().settings.eMIG, QStringLiteral("4.1"));
  EXPECT_EQ(state().settings.eInvType, QStringLiteral("08"));
  EXPECT_EQ(state().settings.eFTPPWD, QStringLiteral("pw"));
}

// A type typed without its colon gives an empty type: written empty, the warning shown,
// the FTP keys (and the version after the type) untouched, the dialog open on its page.
TEST_F(ParametersDialogTest, TypeWithoutColonAbortsWithTheFtpKeysUntouched) {
  writeConfig("[DT]\r\neInvType=08\r\neMIG=3.1\r\neFTPIP=old.host\r\neFTPACC=acc\r\n");
  state().settings.eInvType = QStringLiteral("08");
  parm.show();
  parm.choosePage(config::Page::EInvoice);
  set("eInvType", QStringLiteral("07"));
  set("eMIG", QStringLiteral("4.1"));
  set("eFTPIP", QStringLiteral("new.host"));
  const QString folder = dir.path();  // the invoice folder row takes a folder that exists
  set("eInvPath", folder);
  for (const bool byConfirm : {true, false}) {
    SCOPED_TRACE(byConfirm);
    op.messages.clear();
    if (byConfirm) {
      parm.okButton->click();
    } else {
      parm.choosePage(config::Page::Parameters);
    }
    EXPECT_EQ(texts(Kind::Warning),
              QStringList{QStringLiteral("儲存失敗!! 發票類型無法正確存檔，將影響發票上傳功能!!")});
    EXPECT_TRUE(texts(Kind::Information).isEmpty());
    EXPECT_TRUE(parm.isVisible());
    EXPECT_EQ(parm.shownPage(), config::Page::EInvoice);
    EXPECT_EQ(parm.pageList->currentRow(), 1);
    EXPECT_EQ(shown("eFTPIP"), QStringLiteral("new.host"));  // the operator's rows stay
    EXPECT_EQ(value("eInvType"), QString());
    EXPECT_EQ(value("eInvPath"), folder);
    EXPECT_EQ(value("eMIG"), QStringLiteral("3.1"));
    EXPECT_EQ(value("eFTPIP"), QStringLiteral("old.host"));
    EXPECT_EQ(value("eFTPACC"), QStringLiteral("acc"));
    EXPECT_EQ(state().settings.eFTPIP, QString());
    EXPECT_EQ(state().settings.eInvPath, folder);
  }
}

// A number row that is not a whole number: the key is written, then the conversion error
// reaches the general error box and ends the save; the dialog stays.
TEST_F(ParametersDialogTest, NumberThatIsNotWholeEndsTheSaveAfterWritingIt) {
  writeConfig("[DT]\r\nPRMIN=x1\r\nspbyst=N\r\n");
  parm.show();
  EXPECT_EQ(shown("PRMIN"), QStringLiteral("x1"));
  set("spbyst", QStringLiteral("Y"));
  parm.okButton->click();
  EXPECT_EQ(texts(Kind::Error).size(), 1);
  EXPECT_TRUE(texts(Kind::Information).isEmpty());
  EXPECT_TRUE(parm.isVisible());
  EXPECT_EQ(value("PRMIN"), QStringLiteral("x1"));
  EXPECT_EQ(value("spbyst"), QStringLiteral("N"));
  EXPECT_FALSE(state().settings.spbyst);
}

// A PC without configuration file: the new file appears at once, naming MIG 4.1; each save
// of that opening connects with the saved local settings, makes the tables and writes a
// start row.
TEST_F(ParametersDialogTest, FirstTimeSetupBootstrapsAndLogsOnEverySave) {
  state().settings.svr2.clear();
  state().settings.dbnm2.clear();
  parm.show();
  ASSERT_TRUE(QFileInfo::exists(path()));
  QFile made(path());
  ASSERT_TRUE(made.open(QIODevice::ReadOnly));
  EXPECT_EQ(made.readAll(), QByteArray("[DT]\r\neMIG=4.1\r\n"));
  EXPECT_EQ(state().settings.eMIG, QStringLiteral("4.1"));
  EXPECT_TRUE(parm.isFirstSetup());
  set("STNO", QStringLiteral("001"));
  set("MACID", QStringLiteral("01"));
  set("SVR2", QStringLiteral("sqlite"));
  set("DBNM2", QStringLiteral("store.db"));
  parm.choosePage(config::Page::EInvoice);
  EXPECT_EQ(parm.shownPage(), config::Page::EInvoice);
  EXPECT_FALSE(state().local.isOpen());  // closed again after the setup
  EXPECT_TRUE(op.messages.empty());
  // Saving the first page alone already leaves a configuration on the new version.
  EXPECT_EQ(value("eMIG"), QStringLiteral("4.1"));
  EXPECT_EQ(shown("eMIG"), QStringLiteral("4.1"));

  set("eInvType", QStringLiteral("07:一般稅額計算之電子發票"));
  parm.okButton->click();
  EXPECT_FALSE(parm.isVisible());
  EXPECT_FALSE(state().local.isOpen());

  state().local.setSettings(state().localSettings());
  state().local.open();
  for (const char* table :
       {"s_dtlog", "s_dtlog2", "s_dtlog3", "T_Login", "s_dtStart", "s_invuplog", "m_sysauto2"}) {
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from sysobjects where id=object_id('%1')")
                         .arg(QString::fromLatin1(table)))
                  .toInt(),
              1)
        << table;
  }
  EXPECT_EQ(startRows(QStringLiteral("DT-170203 首次設參數")), 2);
  EXPECT_EQ(scalar(QStringLiteral("select ip from s_dtStart")).toString(),
            QStringLiteral("10.1.2.3"));

  // The mark lives for one opening: shown again with the file there, no more start rows.
  state().local.close();
  parm.show();
  EXPECT_FALSE(parm.isFirstSetup());
  parm.okButton->click();
  state().local.open();
  EXPECT_EQ(startRows(QStringLiteral("DT-170203 首次設參數")), 2);
}

// Only a file the dialog makes names the new version: an installed store whose file has no
// eMIG goes on writing MIG 3.1, and saving its e-invoice page writes 3.1.
TEST_F(ParametersDialogTest, FileWithoutVersionStaysOnTheOldVersion) {
  writeConfig("[DT]\r\nSTNO=001\r\neInvType=07\r\n");
  parm.show();
  EXPECT_FALSE(parm.isFirstSetup());
  parm.choosePage(config::Page::EInvoice);
  EXPECT_EQ(value("eMIG"), QStringLiteral("<absent>"));
  EXPECT_EQ(shown("eMIG"), QStringLiteral("3.1"));
  parm.okButton->click();
  EXPECT_EQ(value("eMIG"), QStringLiteral("3.1"));
  EXPECT_EQ(state().settings.eMIG, QStringLiteral("3.1"));
}

TEST_F(ParametersDialogTest, FirstTimeSetupThatCannotConnectWarnsAndStays) {
  parm.show();
  set("STNO", QStringLiteral("001"));
  set("SVR2", QStringLiteral("sqlite"));
  set("DBNM2", dir.filePath(QStringLiteral("missing/folder/store.db")));
  parm.choosePage(config::Page::EInvoice);
  EXPECT_EQ(texts(Kind::Warning),
            QStringList{QStringLiteral("連線失敗! 請檢查連線參數是否設定正確!")});
  EXPECT_EQ(parm.shownPage(), config::Page::Parameters);
  EXPECT_EQ(parm.pageList->currentRow(), 0);
  EXPECT_EQ(value("STNO"), QStringLiteral("001"));  // keys before the failure stay written
  op.messages.clear();
  parm.okButton->click();
  EXPECT_TRUE(parm.isVisible());
  EXPECT_TRUE(texts(Kind::Information).isEmpty());
}

// The file deleted while the dialog is open: the save writes the six fresh lines only.
TEST_F(ParametersDialogTest, FileGoneWhileOpenGetsTheFreshLinesOnly) {
  writeConfig("[DT]\r\nSTNO=001\r\n");
  parm.show();
  set("STNO", QStringLiteral("009"));
  QFile::remove(path());
  parm.okButton->click();
  EXPECT_EQ(value("SVR1"), QString());
  EXPECT_EQ(value("STNO"), QStringLiteral("<absent>"));
  EXPECT_EQ(state().settings.stno, QStringLiteral("001"));
  EXPECT_FALSE(parm.isVisible());
}

// The settings an installer sets besides the store's: each row shows what the file holds in
// its kind of editor, secrets masked, and 確定 writes what was typed to its key.
TEST_F(ParametersDialogTest, InstallerRowsShowTheFileAndSaveToTheirKeys) {
  enum class Kind { Line, Masked, Choice };
  struct Case {
    config::Page page;
    const char* key;
    Kind kind;
    const char* stored;
    const char* typed;
  };
  const Case cases[] = {
      {config::Page::EInvoice, "eFTPPort", Kind::Line, "2121", "990"},
      {config::Page::EInvoice, "eFTPPassive", Kind::Choice, "Y", "N"},
      {config::Page::EInvoice, "eMIG", Kind::Choice, "4.1", "3.1"},
      {config::Page::Connection, "admpar", Kind::Line, "sa", "dtuser"},
      {config::Page::Connection, "pwdpar", Kind::Masked, "db-secret", "new-secret"},
      {config::Page::Connection, "OdbcDriver", Kind::Line, "FreeTDS", "ODBC Driver 18"},
      {config::Page::Connection, "OdbcAttributes", Kind::Line, "TDS_Version=7.4", "Encrypt=no"},
      {config::Page::Connection, "SetClock", Kind::Choice, "N", "Y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    writeConfig(QByteArray("[DT]\r\neInvType=07\r\n") + c.key + "=" + c.stored + "\r\n");
    parm.show();
    parm.choosePage(c.page);
    ASSERT_EQ(parm.shownPage(), c.page);
    QWidget* editor = parm.grid->editorOf(QString::fromLatin1(c.key));
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(parm.grid->captionOf(QString::fromLatin1(c.key)).isEmpty());
    auto* line = qobject_cast<QLineEdit*>(editor);
    EXPECT_EQ(line != nullptr, c.kind != Kind::Choice);
    if (line) {
      EXPECT_EQ(line->echoMode() == QLineEdit::Password, c.kind == Kind::Masked);
    }
    EXPECT_EQ(shown(c.key), QString::fromUtf8(c.stored));
    set(c.key, QString::fromUtf8(c.typed));
    parm.okButton->click();
    EXPECT_FALSE(parm.isVisible());
    EXPECT_EQ(value(c.key), QString::fromUtf8(c.typed));
    // The running program has the new value at once.
    for (const config::Setting& setting : config::settingsTable()) {
      if (setting.key != QLatin1String(c.key)) continue;
      EXPECT_EQ(config::fileText(setting, state().settings), QString::fromUtf8(c.typed));
    }
  }
  EXPECT_EQ(parm.pageList->item(2)->text(), QStringLiteral("連線設定"));
}

// The administrator password: never shown, asked twice; two different texts save nothing
// of the page, two equal ones save it and the password dialog wants it from then on.
TEST_F(ParametersDialogTest, AdministratorPasswordIsTypedTwice) {
  writeConfig("[DT]\r\nAdmPwd=old-admin\r\nadmpar=sa\r\n");
  state().settings.admPwd = QStringLiteral("old-admin");
  parm.show();
  parm.choosePage(config::Page::Connection);
  QWidget* pair = parm.grid->editorOf(QStringLiteral("AdmPwd"));
  ASSERT_NE(pair, nullptr);
  auto* first = pair->findChild<QLineEdit*>(QStringLiteral("newPassword"));
  auto* again = pair->findChild<QLineEdit*>(QStringLiteral("repeatedPassword"));
  ASSERT_TRUE(first && again);
  for (QLineEdit* field : {first, again}) {
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
    EXPECT_EQ(field->text(), QString());  // the password in use is not on screen
  }

  set("admpar", QStringLiteral("dtuser"));
  first->setText(QStringLiteral("new-admin"));
  again->setText(QStringLiteral("new-admiN"));
  parm.okButton->click();
  EXPECT_TRUE(parm.isVisible());
  ASSERT_EQ(texts(Kind::Warning).size(), 1);
  EXPECT_TRUE(texts(Kind::Warning).first().contains(QStringLiteral("管理者密碼")));
  EXPECT_TRUE(texts(Kind::Information).isEmpty());
  EXPECT_EQ(value("AdmPwd"), QStringLiteral("old-admin"));
  EXPECT_EQ(value("admpar"), QStringLiteral("sa"));
  EXPECT_EQ(state().settings.admPwd, QStringLiteral("old-admin"));

  again->setText(QStringLiteral("new-admin"));
  parm.okButton->click();
  EXPECT_FALSE(parm.isVisible());
  EXPECT_EQ(value("AdmPwd"), QStringLiteral("new-admin"));
  EXPECT_EQ(value("admpar"), QStringLiteral("dtuser"));
  EXPECT_EQ(state().settings.admPwd, QStringLiteral("new-admin"));

  // Both fields left empty: the password stays.
  parm.show();
  parm.choosePage(config::Page::Connection);
  parm.okButton->click();
  EXPECT_EQ(value("AdmPwd"), QStringLiteral("new-admin"));
}

// A folder that is not there or a number the next start could not read: the error box
// names the row by its caption, the row is not written and the dialog stays open.
TEST_F(ParametersDialogTest, RefusedRowsAreNamedByTheirCaption) {
  struct Case {
    config::Page page;
    const char* key;
    QString typed;
    const char* caption;
  };
  const Case cases[] = {
      {config::Page::EInvoice, "eInvPath", dir.filePath(QStringLiteral("missing")),
       "電子發票產檔路徑"},
      {config::Page::EInvoice, "eFTPPort", QStringLiteral("70000"), "加值中心FTP埠號"},
      {config::Page::Parameters, "PRMIN", QStringLiteral("75"), "傳送提前時間(分鐘)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    writeConfig("[DT]\r\neInvType=07\r\n");
    op.messages.clear();
    parm.show();
    parm.choosePage(c.page);
    set(c.key, c.typed);
    parm.okButton->click();
    EXPECT_TRUE(parm.isVisible());
    ASSERT_EQ(texts(Kind::Error).size(), 1);
    EXPECT_TRUE(texts(Kind::Error).first().contains(QString::fromUtf8(c.caption)))
        << texts(Kind::Error).first().toStdString();
    EXPECT_EQ(value(c.key), QStringLiteral("<absent>"));
    parm.hide();
  }
}

// No caption is cut off: each fits its column with room for the cell's margins, and the
// page names fit the page list. With DT_PARAMETERS_PICTURE set, the pages are saved there
// as PNG pictures (one per page, the page's number before the suffix).
TEST_F(ParametersDialogTest, CaptionsAndPageNamesFitTheirColumns) {
  writeConfig("[DT]\r\nSTNO=001\r\neInvType=07\r\neMIG=3.1\r\neFTPPort=21\r\n");
  parm.show();
  const QFontMetrics list(parm.pageList->font());
  for (int entry = 0; entry < parm.pageList->count(); ++entry) {
    const QString name = parm.pageList->item(entry)->text();
    EXPECT_LE(list.horizontalAdvance(name) + 16, parm.pageList->viewport()->width())
        << name.toStdString();
  }
  const QString picture = qEnvironmentVariable("DT_PARAMETERS_PICTURE");
  for (const config::Page page :
       {config::Page::Parameters, config::Page::EInvoice, config::Page::Connection}) {
    parm.choosePage(page);
    const QFontMetrics metrics(parm.grid->font());
    for (const QString& key : parm.grid->keys()) {
      const QString caption = parm.grid->captionOf(key);
      EXPECT_LE(metrics.horizontalAdvance(caption) + 12, parm.grid->columnWidth(0))
          << caption.toStdString();
    }
    if (!picture.isEmpty()) {
      QString file = picture;
      file.insert(file.lastIndexOf(QLatin1Char('.')), QString::number(static_cast<int>(page)));
      EXPECT_TRUE(parm.grab().save(file));
    }
  }
}

}  // namespace
}  // namespace dt::screens
