/*
 * Turns each edit of the main window's test-invoice field into a test record in the local
 * database. After a successful login, the chosen data item's code is mapped to a message type, and
 * the matching statement is built for the trimmed invoice number and run. A confirmation message
 * follows. statementFor and messageFor share that mapping, and a code without an exported type
 * gives an empty statement, which ends the action without a message.
 */
#include "screens/TestRecords.h"

#include "common/TextRules.h"
#include "einvoice/TestRecordStatements.h"
#include "scheduler/TaskCodes.h"
#include "screens/LoginDialog.h"
#include "screens/MainWindow.h"

#include <QComboBox>
#include <QLineEdit>

namespace dt::screens {

namespace {

using einvoice::MessageType;

}  // namespace

TestRecords::TestRecords(MainWindow& window, QStringList arguments)
    : QObject(&window),
      m_window(window),
      m_arguments(std::move(arguments)),
      m_guard(window.state().op),
      m_runLogin([](LoginDialog& login) { login.exec(); }) {
  connect(window.panels().testInvoiceField, &QLineEdit::textChanged, this,
          [this] { testInvoiceChanged(); });
}

void TestRecords::setErrorBox(std::function<void(const QString&)> box) {
  m_box = box;
  // The box is kept so that each fresh login dialog can be given it as well.
  m_guard.setErrorBox(std::move(box));
}

QString TestRecords::statementFor(const QString& code, const QString& invno) {
  const std::optional<MessageType> type = scheduler::exportedMessage(code);
  return type ? einvoice::testRecordStatement(*type, invno) : QString();
}

QString TestRecords::messageFor(const QString& code) {
  const std::optional<MessageType> type = scheduler::exportedMessage(code);
  if (type == MessageType::C0701) return QStringLiteral("測試發票用：產生註銷發票");
  if (type == MessageType::D0401) return QStringLiteral("測試發票用：產生發票折讓");
  if (type == MessageType::D0501) return QStringLiteral("測試發票用：產生發票折讓作廢");
  return QString();
}

void TestRecords::testInvoiceChanged() {
  state::AppState& state = m_window.state();
  // A fresh login for every change: one login covers one test action.
  LoginDialog login(state, m_arguments, &m_window);
  if (m_box) login.setErrorBox(m_box);
  m_runLogin(login);
  // The login's status text is the only sign of failure; "False" ends the action before anything
  // is written.
  if (login.status() == QStringLiteral("False")) return;
  // Index 0 of the data-item box means no item is chosen.
  if (m_window.panels().dataItemBox->currentIndex() == 0) return;
  const QString invno = common::trim32(m_window.panels().testInvoiceField->text());
  if (invno.isEmpty()) return;
  const QString code = m_window.chosenDataItem();
  const QString sql = statementFor(code, invno);
  if (sql.isEmpty()) return;
  m_guard.run([&] {
    // D0401's statement is run as a batch; every other type is run as a single statement.
    if (scheduler::exportedMessage(code) == MessageType::D0401) {
      state.local.executeBatch(sql);
    } else {
      state.local.execute(sql);
    }
    state.op.information(messageFor(code));
  });
}

}  // namespace dt::screens
