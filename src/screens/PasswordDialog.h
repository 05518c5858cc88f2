#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace dt::state {
class AppState;
}

namespace dt::screens {

// The password dialog "輸入視窗": asks for the administrator password before the parameters
// dialog opens and before the log viewer deletes. The password is the AdmPwd setting of the
// running program. Created once at start and shown modally; the caller reads passwordField after
// it has closed (passwordGiven).
class PasswordDialog : public QDialog {
  Q_OBJECT

 public:
  explicit PasswordDialog(state::AppState& state, QWidget* parent = nullptr);

  // 確定(&O) and Enter in the field: the typed text exactly as typed (case and blanks
  // count) against the administrator password; a wrong one is warned about and the dialog
  // stays open with the text kept.
  void checkPassword();
  // 離開(&X): empties the field and closes.
  void clearAndClose();

  // The field's text as it stands (the caller's check reads it after the dialog closed).
  QString typedText() const;

  QLineEdit* passwordField = nullptr;
  QPushButton* okButton = nullptr;
  QPushButton* exitButton = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  state::AppState& m_state;
};

// Shows the password dialog modally and tells whether it was left with the administrator
// password: the field's text, trimmed, equals it. The trim lets a password typed with a
// trailing blank through when the dialog was closed by its close box.
bool passwordGiven(PasswordDialog& dialog, const state::AppState& state);

}  // namespace dt::screens
