#pragma once

#include "screens/DialogGuard.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace dt::state {
class AppState;
}

namespace dt::screens {

// The login dialog "登錄": admits a user of the point-of-sale user table with the highest
// authority level ("1"), records the login in T_Login and marks the head-office connection
// as in use (AppState::remoteInUse). Used before each test record. The program's first two
// command-line arguments, when both are given, fill the boxes at every showing.
class LoginDialog : public QDialog {
  Q_OBJECT

 public:
  // `arguments` are the program's command line (the program's own name first).
  LoginDialog(state::AppState& state, QStringList arguments, QWidget* parent = nullptr);

  void setErrorBox(std::function<void(const QString&)> box) { m_guard.setErrorBox(std::move(box)); }

  // 確定: checks the account and password; on success records the login and closes.
  // Database errors are raised to the caller.
  void logIn();

  // "True" after a successful login in this showing, "False" otherwise.
  const QString& status() const { return m_status; }

  QLineEdit* accountField = nullptr;
  QLineEdit* passwordField = nullptr;
  QPushButton* okButton = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  state::AppState& m_state;
  QStringList m_arguments;
  DialogGuard m_guard;
  QString m_status = QStringLiteral("False");
};

}  // namespace dt::screens
