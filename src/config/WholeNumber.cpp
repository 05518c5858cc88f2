#include "config/WholeNumber.h"

#include "common/TextRules.h"
#include "config/ConfigError.h"

namespace dt::config {

int wholeNumberSetting(const QString& text, const QString& key) {
  if (const std::optional<int> value = common::parseWholeNumber(text)) return *value;
  throw ConfigError(QStringLiteral("%1 的值 '%2' 不是有效的整數").arg(key, text));
}

int wholeNumberSetting(const QString& text, const QString& key,
                       const std::optional<NumberRange>& range) {
  const int number = wholeNumberSetting(text, key);
  if (inRange(number, range)) return number;
  throw ConfigError(QStringLiteral("%1 的值 '%2' 超出範圍 (%3 到 %4)")
                        .arg(key, text)
                        .arg(range->lowest)
                        .arg(range->highest));
}

}  // namespace dt::config
