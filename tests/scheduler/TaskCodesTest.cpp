// The task codes the schedule stores and the runner dispatches on, with what each runs.
#include "scheduler/TaskCodes.h"

#include <gtest/gtest.h>

namespace dt::scheduler {
namespace {

using einvoice::MessageType;

// Walks the six standard codes in the order standardTaskCodes() must list them: each has a
// standard task, each export code maps to its message type and back through exportTaskCode, and
// INVUPLOAD maps to no message.
TEST(TaskCodes, EachExportHasItsCodeAndTheUploadComesLast) {
  struct Case {
    const char* code;
    std::optional<MessageType> exports;
  };
  const Case cases[] = {
      {"INVC0401", MessageType::C0401}, {"INVC0501", MessageType::C0501},
      {"INVC0701", MessageType::C0701}, {"INVD0401", MessageType::D0401},
      {"INVD0501", MessageType::D0501}, {"INVUPLOAD", std::nullopt},
  };
  QStringList codes;
  for (const Case& c : cases) {
    const QString code = QLatin1String(c.code);
    codes << code;
    EXPECT_EQ(exportedMessage(code), c.exports) << c.code;
    ASSERT_NE(findStandardTask(code), nullptr) << c.code;
    if (c.exports) {
      EXPECT_EQ(exportTaskCode(*c.exports), code);
    }
  }
  EXPECT_EQ(standardTaskCodes(), codes);
}

TEST(TaskCodes, OnlyTheExactSpellingIsKnown) {
  // A different case, a leading or trailing blank, a longer name and the empty string all miss, so
  // neither lookup trims or folds case.
  for (const char* code : {"invc0401", "INVC0401 ", " INVUPLOAD", "INVUPLOAD_LONG", ""}) {
    EXPECT_EQ(findStandardTask(QLatin1String(code)), nullptr) << code;
    EXPECT_EQ(exportedMessage(QLatin1String(code)), std::nullopt) << code;
  }
}

}  // namespace
}  // namespace dt::scheduler
