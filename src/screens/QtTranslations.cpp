/*
 * Loads the qtbase_zh_TW catalogue from a folder into a translator parented to the application and
 * installs it; on failure it warns and returns null.
 */
#include "screens/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace dt::screens {

QTranslator* installQtTranslations(const QString& folder) {
  // The unique_ptr deletes the translator on either failure. release() hands it to its application
  // parent only after installation succeeded.
  auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
  if (!translator->load(QStringLiteral("qtbase_zh_TW"), folder) ||
      !QCoreApplication::installTranslator(translator.get())) {
    qWarning(
        "Qt's Traditional Chinese texts (qtbase_zh_TW.qm) not found in %s; Qt's own "
        "buttons stay in English",
        qUtf8Printable(folder));
    return nullptr;
  }
  return translator.release();
}

QTranslator* installQtTranslations() {
  return installQtTranslations(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

}  // namespace dt::screens
