#include "screens/LoginDialog.h"

#include "common/TextRules.h"
#include "screens/CentreOnScreen.h"
#include "screens/DialogParts.h"
#include "state/AppState.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace dt::screens {

LoginDialog::LoginDialog(state::AppState& state, QStringList arguments, QWidget* parent)
    : QDialog(parent), m_state(state), m_arguments(std::move(arguments)), m_guard(state.op) {
  setUpFixedDialog(*this, "loginDialog", QStringLiteral("登錄"));
  auto* band = titleBand(QStringLiteral("Login.."), this);
  accountField = new QLineEdit(this);
  accountField->setObjectName(QStringLiteral("accountField"));
  passwordField = new QLineEdit(this);
  passwordField->setObjectName(QStringLiteral("passwordField"));
  passwordField->setEchoMode(QLineEdit::Password);
  okButton = dialogButton(QStringLiteral("確定"), "okButton", this);

  auto* fields = new QGridLayout;
  fields->addWidget(new QLabel(QStringLiteral("帳號："), this), 0, 0);
  fields->addWidget(accountField, 0, 1);
  fields->addWidget(new QLabel(QStringLiteral("密碼："), this), 1, 0);
  fields->addWidget(passwordField, 1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(band);
  layout->addLayout(fields);
  layout->addWidget(okButton, 0, Qt::AlignRight);
  setFixedSize(260, 150);

  connect(okButton, &QPushButton::clicked, this, [this] { m_guard.run([this] { logIn(); }); });
}

void LoginDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;
  centreOnScreen(*this);
  if (m_arguments.size() > 2 && !m_arguments.at(1).isEmpty() && !m_arguments.at(2).isEmpty()) {
    accountField->setText(m_arguments.at(1));
    passwordField->setText(m_arguments.at(2));
  }
  m_status = QStringLiteral("False");
}

// The account and password are sent as parameters: what the operator types is compared as
// data and can never change the statement.
void LoginDialog::logIn() {
  const QString account = common::trim32(accountField->text());
  const QString password = common::trim32(passwordField->text());
  if (account.isEmpty() || password.isEmpty()) {
    m_state.op.warning(QStringLiteral("請輸入帳號密碼 !"));
    return;
  }
  const db::Rowset user = m_state.local.query(
      QStringLiteral(" select suser from m_sysusr where suser = ? and spasd = ? and ssecu = '1'"),
      {account, password});
  if (user.isEmpty()) {
    m_status = QStringLiteral("False");
    m_state.op.warning(QStringLiteral("帳號密碼輸入錯誤，請重新輸入!及確認是否為最高權限者"));
    return;
  }
  m_status = QStringLiteral("True");
  m_state.remoteInUse = true;
  m_state.local.execute(
      QStringLiteral(" insert into T_Login(suser,dt,stno,prgnm,usrid,entdt) values "
                     "(?,getdate(),?,?,?,getdate())"),
      {account, m_state.settings.stno, m_state.currentTaskCode, account});
  accept();
}

}  // namespace dt::screens
