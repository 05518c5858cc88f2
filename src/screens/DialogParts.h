#pragma once

#include <QString>

#include <initializer_list>

class QDialog;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace dt::screens {

// An operator dialog's frame: its object name, its title, modal, and a fixed border (no
// resizing, no minimise or maximise box).
void setUpFixedDialog(QDialog& dialog, const char* objectName, const QString& title);

// The bold band of text at the top of a dialog.
QLabel* titleBand(const QString& text, QWidget* parent);

// A push button of a dialog, with the object name tests and look-ups find it by. It never
// becomes the dialog's default button, so Enter in a field goes to the field's own handler.
QPushButton* dialogButton(const QString& caption, const char* objectName, QWidget* parent);

// The row of a dialog's buttons along its bottom edge, pushed to the right, in this order.
QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons);

}  // namespace dt::screens
