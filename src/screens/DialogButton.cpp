#include "screens/DialogButton.h"

#include <QPushButton>

namespace dt::screens {

QPushButton* dialogButton(const QString& caption, const char* objectName, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(objectName));
  button->setAutoDefault(false);
  return button;
}

}  // namespace dt::screens
