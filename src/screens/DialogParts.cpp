#include "screens/DialogParts.h"

#include <QDialog>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace dt::screens {

void setUpFixedDialog(QDialog& dialog, const char* objectName, const QString& title) {
  dialog.setObjectName(QString::fromLatin1(objectName));
  dialog.setWindowTitle(title);
  dialog.setModal(true);
  dialog.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                        Qt::WindowCloseButtonHint);
}

QLabel* titleBand(const QString& text, QWidget* parent) {
  auto* band = new QLabel(text, parent);
  QFont bold = band->font();
  bold.setBold(true);
  band->setFont(bold);
  return band;
}

QPushButton* dialogButton(const QString& caption, const char* objectName, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(objectName));
  button->setAutoDefault(false);
  return button;
}

QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  for (QPushButton* button : buttons) row->addWidget(button);
  return row;
}

}  // namespace dt::screens
