#include "config/ConfigError.h"
#include "state/TimerSave.h"
#include "support/ConfigTestSupport.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace dt::state {
namespace {

using config::test::readBytes;
using config::test::RecordingChannel;
using config::test::writeBytes;

const QString kSaved = QStringLiteral("計時器儲存成功! \n\n請重新開啟程式以變更設定值!");

// The main window's timer save: the timer field's check, the one line it writes and what
// the operator is told.
class TimerSaveTest : public ::testing::Test {
 protected:
  QString path() const { return m_dir.filePath(QStringLiteral("dt.ini")); }
  QTemporaryDir m_dir;
  RecordingChannel m_channel;
};

TEST_F(TimerSaveTest, TimerFieldThatIsNoWholeNumberIsRefused) {
  struct Case {
    const char* field;
    const char* message;
  };
  writeBytes(path(), "[DT]\r\nOUTimer=3\r\n");
  for (const Case& c :
       {Case{"", "計時器數值空白，無法儲存 !"}, Case{"  \t", "計時器數值空白，無法儲存 !"},
        Case{"abc", "計時器數值輸入錯誤 !"}, Case{"5 ", "計時器數值輸入錯誤 !"},
        Case{"1.5", "計時器數值輸入錯誤 !"}, Case{"0", "計時器數值需為 1 以上的分鐘數 !"},
        Case{"-5", "計時器數值需為 1 以上的分鐘數 !"}}) {
    SCOPED_TRACE(c.field);
    m_channel.messages.clear();
    EXPECT_FALSE(saveTimer(path(), QString::fromUtf8(c.field), m_channel));
    ASSERT_EQ(m_channel.messages.size(), 1u);
    EXPECT_EQ(m_channel.messages[0].first, QStringLiteral("error"));
    EXPECT_EQ(m_channel.messages[0].second, QString::fromUtf8(c.message));
  }
  EXPECT_EQ(readBytes(path()), QByteArray("[DT]\r\nOUTimer=3\r\n"));
}

TEST_F(TimerSaveTest, TimerSaveWithTheFileMissingWritesOnlyTwoLines) {
  ASSERT_TRUE(saveTimer(path(), QStringLiteral(" 15"), m_channel));
  EXPECT_EQ(readBytes(path()), QByteArray("[DT]\r\nOUTimer=15\r\n"));
  ASSERT_EQ(m_channel.messages.size(), 1u);
  EXPECT_EQ(m_channel.messages[0].first, QStringLiteral("information"));
  EXPECT_EQ(m_channel.messages[0].second, kSaved);
}

TEST_F(TimerSaveTest, TimerSaveChangesOnlyTheTimerLine) {
  writeBytes(path(), "; hand-made\n[DT]\nSTNO=001\nOUTimer = 3\nMACID=01");
  ASSERT_TRUE(saveTimer(path(), QStringLiteral("10"), m_channel));
  EXPECT_EQ(readBytes(path()), QByteArray("; hand-made\n[DT]\nSTNO=001\nOUTimer = 10\nMACID=01"));
  EXPECT_EQ(m_channel.messages.back().second, kSaved);
}

TEST_F(TimerSaveTest, TimerSaveThatCannotWriteRaises) {
  // A removed folder is made again; one that cannot be made (a file in its place) fails.
  writeBytes(m_dir.filePath(QStringLiteral("gone")), "not a folder");
  const QString nowhere = m_dir.filePath(QStringLiteral("gone/dt.ini"));
  EXPECT_THROW(saveTimer(nowhere, QStringLiteral("5"), m_channel), config::ConfigError);
  EXPECT_TRUE(m_channel.messages.empty());  // no success message for a failed save
}

}  // namespace
}  // namespace dt::state
