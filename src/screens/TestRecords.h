#pragma once

#include "screens/DialogGuard.h"

#include <QObject>
#include <QStringList>
#include <functional>

namespace dt::screens {

class MainWindow;
class LoginDialog;

// The test-record generator behind the main window's box testInvoiceField: every change of its text
// asks for a login of the highest level, then changes the local database so that the next
// export run produces a void (INVC0701), an allowance (INVD0401) or the cancellation of an
// allowance (INVD0501) for the invoice number in the box.
class TestRecords : public QObject {
  Q_OBJECT

 public:
  // `arguments`: the program's command line, which may prefill the login.
  TestRecords(MainWindow& window, QStringList arguments);

  void setErrorBox(std::function<void(const QString&)> box);
  // How a fresh login dialog is shown; modal exec() unless replaced.
  void setLoginRunner(std::function<void(LoginDialog&)> runner) { m_runLogin = std::move(runner); }

  // Any change of testInvoiceField's text.
  void testInvoiceChanged();

  // The statement of a test action for `code` and the invoice number `invno` (quoted as
  // data); empty for any other code.
  static QString statementFor(const QString& code, const QString& invno);
  static QString messageFor(const QString& code);

 private:
  MainWindow& m_window;
  QStringList m_arguments;
  DialogGuard m_guard;
  std::function<void(const QString&)> m_box;
  std::function<void(LoginDialog&)> m_runLogin;
};

}  // namespace dt::screens
