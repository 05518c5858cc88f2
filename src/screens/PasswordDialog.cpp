/*
 * Modal prompt for the administrator password. The OK button and Enter in the field both run
 * checkPassword, which accepts only on an exact match with settings.admPwd and otherwise warns and
 * keeps the dialog open. The exit button clears the field and rejects. Each show made by the
 * program clears and focuses the field and centres the dialog, so a reused instance never starts
 * with the last entry. passwordGiven ignores the dialog's result and judges the text left in the
 * field.
 */
#include "screens/PasswordDialog.h"

#include "common/TextRules.h"
#include "screens/CentreOnScreen.h"
#include "screens/DialogParts.h"
#include "state/AppState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace dt::screens {

PasswordDialog::PasswordDialog(state::AppState& state, QWidget* parent)
    : QDialog(parent), m_state(state) {
  setUpFixedDialog(*this, "passwordDialog", QStringLiteral("輸入視窗"));

  auto* caption = new QLabel(QStringLiteral("密  碼"), this);
  passwordField = new QLineEdit(this);
  passwordField->setObjectName(QStringLiteral("passwordField"));
  passwordField->setEchoMode(QLineEdit::Password);
  auto* note = new QLabel(QStringLiteral("※請注意字元大小寫"), this);
  note->setObjectName(QStringLiteral("caseNote"));
  note->setStyleSheet(QStringLiteral("color: blue"));
  // Enter in the field checks once, through the field's own handler, not a default button.
  okButton = dialogButton(QStringLiteral("確定(&O)"), "okButton", this);
  exitButton = dialogButton(QStringLiteral("離開(&X)"), "exitButton", this);

  auto* field = new QHBoxLayout;
  field->addWidget(caption);
  field->addWidget(passwordField, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(field);
  layout->addWidget(note);
  layout->addLayout(buttonRow({okButton, exitButton}));
  setFixedSize(280, 130);

  connect(okButton, &QPushButton::clicked, this, [this] { checkPassword(); });
  connect(passwordField, &QLineEdit::returnPressed, this, [this] { checkPassword(); });
  connect(exitButton, &QPushButton::clicked, this, [this] { clearAndClose(); });
}

void PasswordDialog::checkPassword() {
  if (passwordField->text() != m_state.settings.admPwd) {
    m_state.op.warning(QStringLiteral(" 密碼錯誤，請重新輸入 !! "));
    // The typed text stays in place and the field takes the focus back so the operator can correct
    // it.
    passwordField->setFocus();
    return;
  }
  accept();
}

void PasswordDialog::clearAndClose() {
  passwordField->clear();
  reject();
}

QString PasswordDialog::typedText() const { return passwordField->text(); }

void PasswordDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for example when a minimised window is
  // restored. Only a show made by the program clears the field and recentres, so typing survives
  // the others.
  if (event->spontaneous()) return;
  passwordField->clear();
  passwordField->setFocus();
  centreOnScreen(*this);
}

bool passwordGiven(PasswordDialog& dialog, const state::AppState& state) {
  dialog.exec();
  // exec's accept or reject result is not used. Since the exit button clears the field, leaving
  // that way is judged on an empty text.
  return common::trim32(dialog.typedText()) == state.settings.admPwd;
}

}  // namespace dt::screens
