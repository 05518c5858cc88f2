#pragma once

#include <QString>

class QTranslator;

namespace dt::screens {

// Installs Qt's own Traditional Chinese texts (qtbase_zh_TW.qm: the Yes, No, OK and Cancel of
// its message boxes and dialogs) into the application, whatever the user's locale, since the
// program's own texts are Traditional Chinese too. Returns the installed translator, owned by
// the application; when the file is missing or unreadable, nothing is installed, a warning
// names the folder and null is returned: Qt then keeps its English texts.
QTranslator* installQtTranslations(const QString& folder);
// The same from the folder where Qt keeps its translations.
QTranslator* installQtTranslations();

}  // namespace dt::screens
