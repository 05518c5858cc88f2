// The message boxes of the windowed program: text exactly as given, the icon of the kind,
// one OK button, or Yes and No for a question.
#include "ScreensTestSupport.h"
#include "screens/MessageBoxChannel.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace dt::screens {
namespace {

struct SeenBox {
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QList<QMessageBox::StandardButton> buttons;
};

// Looks at the box that is open once it is on the screen, then presses `answer`.
void answerNextBox(SeenBox& seen, QMessageBox::StandardButton answer) {
  QTimer::singleShot(0, [&seen, answer] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    seen.text = box->text();
    seen.icon = box->icon();
    for (QAbstractButton* b : box->buttons()) {
      seen.buttons << box->standardButton(b);
    }
    box->button(answer)->click();
  });
}

TEST(MessageBoxChannelTest, MessagesShowTheTextWithOneOkButton) {
  struct Case {
    void (MessageBoxChannel::*show)(const QString&);
    QMessageBox::Icon icon;
  };
  const Case cases[] = {
      {&MessageBoxChannel::warning, QMessageBox::Warning},
      {&MessageBoxChannel::error, QMessageBox::Critical},
      {&MessageBoxChannel::information, QMessageBox::Information},
  };
  // The joined warning of missing values: its line ends must reach the box unchanged.
  const QString text = QStringLiteral("[店號]參數未輸入!!\n\r[機號]參數未輸入!\n\r");
  MessageBoxChannel channel;
  for (const Case& c : cases) {
    SeenBox seen;
    answerNextBox(seen, QMessageBox::Ok);
    (channel.*c.show)(text);
    EXPECT_EQ(seen.text, text);
    EXPECT_EQ(seen.icon, c.icon);
    EXPECT_EQ(seen.buttons, QList<QMessageBox::StandardButton>({QMessageBox::Ok}));
  }
}

TEST(MessageBoxChannelTest, ConfirmAnswersYesOrNo) {
  MessageBoxChannel channel;
  for (auto [answer, expected] : {std::pair{QMessageBox::Yes, true}, {QMessageBox::No, false}}) {
    SeenBox seen;
    answerNextBox(seen, answer);
    EXPECT_EQ(channel.confirm(QStringLiteral("確定離開資料傳輸程式?")), expected);
    EXPECT_EQ(seen.text, QStringLiteral("確定離開資料傳輸程式?"));
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_EQ(seen.buttons.size(), 2);
    EXPECT_TRUE(seen.buttons.contains(QMessageBox::Yes));
    EXPECT_TRUE(seen.buttons.contains(QMessageBox::No));
  }
}

}  // namespace
}  // namespace dt::screens
