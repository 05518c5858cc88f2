/*
 * A login dialog that admits only a user of security level 1 in m_sysusr, records the login in
 * T_Login and marks the remote connection in use. The status text is set to "False" at every show
 * made by the program and becomes "True" only on a match, so callers read status() after exec().
 * Command-line arguments 1 and 2 prefill the account and password when both are present and
 * non-empty.
 */
#include "screens/TfrmLogin.h"

#include "common/TextRules.h"
#include "screens/DialogParts.h"
#include "screens/WorkAreaCenter.h"
#include "state/AppState.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace dt::screens {

TfrmLogin::TfrmLogin(state::AppState& state, QStringList arguments, QWidget* parent)
    : QDialog(parent), m_state(state), m_arguments(std::move(arguments)), m_guard(state.op) {
  setUpFixedDialog(*this, "frmLogin", QStringLiteral("登錄"));
  auto* band = titleBand(QStringLiteral("Login.."), this);
  edAccout = new QLineEdit(this);
  edAccout->setObjectName(QStringLiteral("edAccout"));
  edPass = new QLineEdit(this);
  edPass->setObjectName(QStringLiteral("edPass"));
  edPass->setEchoMode(QLineEdit::Password);
  cxButton1 = dialogButton(QStringLiteral("確定"), "cxButton1", this);

  auto* fields = new QGridLayout;
  fields->addWidget(new QLabel(QStringLiteral("帳號："), this), 0, 0);
  fields->addWidget(edAccout, 0, 1);
  fields->addWidget(new QLabel(QStringLiteral("密碼："), this), 1, 0);
  fields->addWidget(edPass, 1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(band);
  layout->addLayout(fields);
  layout->addWidget(cxButton1, 0, Qt::AlignRight);
  setFixedSize(260, 150);

  connect(cxButton1, &QPushButton::clicked, this,
          [this] { m_guard.run([this] { cxButton1Click(); }); });
}

void TfrmLogin::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;
  workareacenter(*this);
  // Index 0 is the program name, so at least three arguments are needed; then the account comes
  // from argument 1 and the password from argument 2.
  if (m_arguments.size() > 2 && !m_arguments.at(1).isEmpty() && !m_arguments.at(2).isEmpty()) {
    edAccout->setText(m_arguments.at(1));
    edPass->setText(m_arguments.at(2));
  }
  // Reset after any prefill, so every showing starts as not logged in, even when the fields are
  // already filled.
  m_status = QStringLiteral("False");
}

// The account and password are sent as parameters: what the operator types is compared as
// data and can never change the statement.
void TfrmLogin::cxButton1Click() {
  const QString account = common::trim32(edAccout->text());
  const QString password = common::trim32(edPass->text());
  // Both values are trimmed first, so input made only of spaces counts as empty.
  if (account.isEmpty() || password.isEmpty()) {
    m_state.op.warning(QStringLiteral("請輸入帳號密碼 !"));
    return;
  }
  const db::Rowset user = m_state.local.query(
      QStringLiteral(" select suser from m_sysusr where suser = ? and spasd = ? and ssecu = '1'"),
      {account, password});
  if (user.isEmpty()) {
    // Set again here so that an earlier success is not kept after a wrong retry.
    m_status = QStringLiteral("False");
    m_state.op.warning(QStringLiteral("帳號密碼輸入錯誤，請重新輸入!及確認是否為最高權限者"));
    return;
  }
  m_status = QStringLiteral("True");
  m_state.remoteInUse = true;
  // The account fills both suser and usrid, and the server's getdate() stamps dt and entdt.
  m_state.local.execute(
      QStringLiteral(" insert into T_Login(suser,dt,stno,prgnm,usrid,entdt) values "
                     "(?,getdate(),?,?,?,getdate())"),
      {account, m_state.settings.stno, m_state.currentTaskCode, account});
  accept();
}

}  // namespace dt::screens
