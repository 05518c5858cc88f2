/*
 * Pins down parseWholeNumber, which allows leading but not trailing spaces, an optional sign and
 * exactly the 32-bit int range, and trim32, which strips spaces and control characters at both
 * ends.
 */
#include "common/TextRules.h"

#include <gtest/gtest.h>
#include <optional>

namespace dt::common {
namespace {

TEST(TextRules, WholeNumbersAndTrimming) {
  struct Case {
    const char* text;
    std::optional<int> value;
  };
  // -2147483647 - 1 is written that way because 2147483648 does not fit an int literal; one past
  // the maximum must give no value.
  for (const Case& c : {Case{"5", 5}, Case{" 5", 5}, Case{"-3", -3}, Case{"+7", 7},
                        Case{"5 ", std::nullopt}, Case{"", std::nullopt}, Case{"-", std::nullopt},
                        Case{"1e3", std::nullopt}, Case{"2147483647", 2147483647},
                        Case{"-2147483648", -2147483647 - 1}, Case{"2147483648", std::nullopt}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseWholeNumber(QString::fromUtf8(c.text)), c.value);
  }
  // Tabs, control characters and line ends are trimmed like spaces at both ends; the inner space
  // stays.
  EXPECT_EQ(trim32(QStringLiteral("\t\x01 a b \r\n\0")), QStringLiteral("a b"));
}

}  // namespace
}  // namespace dt::common
