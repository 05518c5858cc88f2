#pragma once

#include "config/SettingRules.h"

#include <QString>
#include <optional>

namespace dt::config {

// The whole number a setting's text holds (common::parseWholeNumber); anything else raises
// ConfigError naming the setting `key` and the text.
int wholeNumberSetting(const QString& text, const QString& key);

// The same, and within `range` when there is one; a number outside it raises ConfigError
// naming the key, the text and the range.
int wholeNumberSetting(const QString& text, const QString& key,
                       const std::optional<NumberRange>& range);

// Whether `number` lies within `range` (every number does without one).
constexpr bool inRange(int number, const std::optional<NumberRange>& range) {
  return !range || (number >= range->lowest && number <= range->highest);
}

}  // namespace dt::config
