/*
 * A modal password prompt that accepts only when the field text equals the administrator password
 * in the settings. A wrong entry shows a warning through the operator channel and leaves the
 * dialog open with the field focused again. 離開 clears the field and rejects. passwordGiven shows
 * the dialog and decides from the field text left behind, not from how the dialog ended.
 */
#include "screens/TFrmPwd.h"

#include "common/TextRules.h"
#include "screens/DialogParts.h"
#include "screens/WorkAreaCenter.h"
#include "state/AppState.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace dt::screens {

TFrmPwd::TFrmPwd(state::AppState& state, QWidget* parent) : QDialog(parent), m_state(state) {
  setUpFixedDialog(*this, "FrmPwd", QStringLiteral("輸入視窗"));

  auto* caption = new QLabel(QStringLiteral("密  碼"), this);
  PwdEdit = new QLineEdit(this);
  PwdEdit->setObjectName(QStringLiteral("PwdEdit"));
  PwdEdit->setEchoMode(QLineEdit::Password);
  auto* note = new QLabel(QStringLiteral("※請注意字元大小寫"), this);
  note->setObjectName(QStringLiteral("Label2"));
  note->setStyleSheet(QStringLiteral("color: blue"));
  // Enter in the field checks once, through the field's own handler, not a default button.
  BtnOK = dialogButton(QStringLiteral("確定(&O)"), "BtnOK", this);
  BtnExit = dialogButton(QStringLiteral("離開(&X)"), "BtnExit", this);

  auto* field = new QHBoxLayout;
  field->addWidget(caption);
  field->addWidget(PwdEdit, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(BtnOK);
  buttons->addWidget(BtnExit);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(field);
  layout->addWidget(note);
  layout->addLayout(buttons);
  setFixedSize(280, 130);

  connect(BtnOK, &QPushButton::clicked, this, [this] { checkPassword(); });
  connect(PwdEdit, &QLineEdit::returnPressed, this, [this] { checkPassword(); });
  connect(BtnExit, &QPushButton::clicked, this, [this] { BtnExitClick(); });
}

void TFrmPwd::checkPassword() {
  if (PwdEdit->text() != m_state.settings.admPwd) {
    m_state.op.warning(QStringLiteral(" 密碼錯誤，請重新輸入 !! "));
    // The dialog stays open here, so the operator can retype at once without reopening it.
    PwdEdit->setFocus();
    return;
  }
  accept();
}

void TFrmPwd::BtnExitClick() {
  // The field is cleared before reject so that typedText() is empty afterwards and passwordGiven
  // reports no password.
  PwdEdit->clear();
  reject();
}

QString TFrmPwd::typedText() const { return PwdEdit->text(); }

void TFrmPwd::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only a show made by the program clears, focuses and centres the dialog; a spontaneous show
  // from the window system keeps what was typed.
  if (event->spontaneous()) return;
  PwdEdit->clear();
  PwdEdit->setFocus();
  workareacenter(*this);
}

bool passwordGiven(TFrmPwd& dialog, const state::AppState& state) {
  // The result of exec() is not used: the answer is the trimmed field text compared with admPwd,
  // so leaving through 離開 counts as no password because it cleared the field.
  dialog.exec();
  return common::trim32(dialog.typedText()) == state.settings.admPwd;
}

}  // namespace dt::screens
