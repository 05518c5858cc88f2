#pragma once

#include <QString>
#include <optional>

namespace dt::common {

// Leading and trailing characters of code 32 or below removed (blanks, tabs, CR, LF, NUL
// and the other control characters), the program's one meaning of "trimmed".
QString trim32(const QString& text);

// The whole-number reading of the program's number fields: optional leading blanks, an
// optional sign, decimal digits and nothing after them, within the 32-bit range. Anything
// else is not a number (trailing blanks included: callers trim where the program trims).
std::optional<int> parseWholeNumber(const QString& text);

}  // namespace dt::common
