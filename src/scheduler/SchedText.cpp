/*
 * Text helpers for schedule fields: a trim of spaces and control characters, and a strict integer
 * reader.
 */
#include "scheduler/SchedText.h"

#include <limits>

namespace dt::scheduler {

QString trim32(const QString& text) {
  qsizetype from = 0;
  qsizetype to = text.size();
  while (from < to && text.at(from).unicode() <= 32) ++from;
  while (to > from && text.at(to - 1).unicode() <= 32) --to;
  return text.mid(from, to - from);
}

std::optional<int> tryStrToInt(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && text.at(i) == QLatin1Char(' ')) ++i;
  bool negative = false;
  if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
    negative = text.at(i) == QLatin1Char('-');
    ++i;
  }
  if (i >= text.size()) return std::nullopt;
  long long value = 0;
  for (; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    value = value * 10 + (c.unicode() - '0');
    // Capping at INT_MAX + 1 keeps the long long from overflowing and still admits "-2147483648".
    // The text "2147483648" passes here and is refused below.
    if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) {
    return std::nullopt;
  }
  return static_cast<int>(value);
}

}  // namespace dt::scheduler
