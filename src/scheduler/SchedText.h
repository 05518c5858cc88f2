#pragma once

#include <QString>
#include <optional>

namespace dt::scheduler {

// Leading and trailing characters of code 32 or below removed.
QString trim32(const QString& text);

// A whole number as the program reads number fields: optional leading blanks, an optional
// sign, decimal digits and nothing after them, within the 32-bit range.
std::optional<int> tryStrToInt(const QString& text);

}  // namespace dt::scheduler
