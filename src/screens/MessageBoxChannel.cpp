#include "screens/MessageBoxChannel.h"

#include <QMessageBox>

namespace dt::screens {

namespace {

int ask(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text,
        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton) {
  QMessageBox box(icon, caption, text, buttons, parent);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(defaultButton);
  return box.exec();
}

}  // namespace

void MessageBoxChannel::warning(const QString& text) {
  ask(m_parent, QMessageBox::Warning, QStringLiteral("警告"), text, QMessageBox::Ok,
      QMessageBox::Ok);
}

void MessageBoxChannel::error(const QString& text) {
  ask(m_parent, QMessageBox::Critical, QStringLiteral("錯誤"), text, QMessageBox::Ok,
      QMessageBox::Ok);
}

void MessageBoxChannel::information(const QString& text) {
  ask(m_parent, QMessageBox::Information, QStringLiteral("訊息"), text, QMessageBox::Ok,
      QMessageBox::Ok);
}

bool MessageBoxChannel::confirm(const QString& text) {
  return ask(m_parent, QMessageBox::Question, QStringLiteral("確認"), text,
             QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

}  // namespace dt::screens
