#pragma once

#include <QString>

class QPushButton;
class QWidget;

namespace dt::screens {

// A push button of a dialog, with the object name tests and look-ups find it by. It never
// becomes the dialog's default button, so Enter in a field goes to the field's own handler.
QPushButton* dialogButton(const QString& caption, const char* objectName, QWidget* parent);

}  // namespace dt::screens
