#pragma once

#include <QString>

namespace dt::config {

// The whole number a setting's text holds (common::parseWholeNumber); anything else raises
// ConfigError naming the setting `key` and the text.
int wholeNumberSetting(const QString& text, const QString& key);

}  // namespace dt::config
