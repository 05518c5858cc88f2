// Qt's own buttons in Traditional Chinese: the Yes, No, OK and Cancel of message boxes after
// Qt's translations are installed, and a start without them when the file is missing.
#include "screens/QtTranslations.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTranslator>

namespace dt::screens {
namespace {

// The caption Qt gives `button` of a message box made now.
QString caption(QMessageBox::StandardButton button) {
  QMessageBox box;
  box.setStandardButtons(button);
  return box.button(button)->text();
}

QStringList warnings;
void recordWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtWarningMsg) warnings << text;
}

// Takes the translator out again so that the other tests see Qt's texts as they were.
struct Uninstall {
  QTranslator* translator;
  ~Uninstall() {
    if (translator == nullptr) return;
    QCoreApplication::removeTranslator(translator);
    delete translator;
  }
};

TEST(QtTranslationsTest, MessageBoxButtonsReadTraditionalChinese) {
  const struct {
    QMessageBox::StandardButton button;
    const char* text;
  } cases[] = {{QMessageBox::Yes, "是(&Y)"},
               {QMessageBox::No, "否(&N)"},
               {QMessageBox::Ok, "確定"},
               {QMessageBox::Cancel, "取消"}};
  ASSERT_EQ(caption(QMessageBox::Yes), QStringLiteral("&Yes"));
  QTranslator* translator = installQtTranslations();
  Uninstall done{translator};
  ASSERT_NE(translator, nullptr)
      << "qtbase_zh_TW.qm missing from "
      << QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString();
  for (const auto& c : cases) {
    EXPECT_EQ(caption(c.button), QString::fromUtf8(c.text)) << c.text;
  }
}

TEST(QtTranslationsTest, MissingFileLeavesQtsOwnTextsWithAWarning) {
  QTemporaryDir empty;
  warnings.clear();
  const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
  QTranslator* translator = installQtTranslations(empty.path());
  qInstallMessageHandler(previous);
  Uninstall done{translator};
  EXPECT_EQ(translator, nullptr);
  EXPECT_EQ(caption(QMessageBox::Yes), QStringLiteral("&Yes"));
  ASSERT_EQ(warnings.size(), 1);
  EXPECT_TRUE(warnings.first().contains(empty.path())) << warnings.first().toStdString();
}

}  // namespace
}  // namespace dt::screens
