#include "db/embedded/TsqlNumbers.h"

#include "db/embedded/DateTimeText.h"
#include "db/embedded/FunctionSupport.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace dt::db::embedded {

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

QString conversionMessage(const QString& value, const QString& source, const QString& target) {
  return QStringLiteral("Conversion failed when converting the %1 value '%2' to data type %3.")
      .arg(source, value, target);
}

bool inRange(qint64 value, const QString& target) {
  if (target == QLatin1String("bigint")) return true;
  if (target == QLatin1String("smallint")) return value >= -32768 && value <= 32767;
  if (target == QLatin1String("tinyint")) return value >= 0 && value <= 255;
  return value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max();
}

void resultOverflow(sqlite3_context* ctx, const QString& target) {
  resultError(ctx, 8115,
              QStringLiteral("Arithmetic overflow error converting expression to data type %1.")
                  .arg(target));
}

}  // namespace

bool TsqlNumbers::isNumeric(const QString& raw) {
  const QString text = raw.trimmed();
  if (text.isEmpty()) return false;
  int i = 0;
  bool sign = false;
  bool currency = false;
  auto takeSign = [&] {
    if (!sign && i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
      sign = true;
      ++i;
    }
  };
  auto takeCurrency = [&] {
    if (!currency && i < text.size() && QStringLiteral("$\u00a3\u00a5\u20ac").contains(text[i])) {
      currency = true;
      ++i;
    }
  };
  takeSign();
  takeCurrency();
  takeSign();
  while (i < text.size() && isBlank(text[i])) ++i;
  int digits = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.isDigit() && c.unicode() < 128) {
      ++digits;
    } else if (c == u',' && !point) {
      continue;
    } else if (c == u'.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (i < text.size()) {
    // An exponent needs a mantissa with digits and digits of its own.
    if (digits == 0 || currency ||
        (text[i] != u'e' && text[i] != u'E' && text[i] != u'd' && text[i] != u'D')) {
      return false;
    }
    ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
    int expDigits = 0;
    while (i < text.size() && text[i].isDigit()) {
      ++i;
      ++expDigits;
    }
    return expDigits > 0 && i == text.size();
  }
  return digits > 0 || sign || currency || point;
}

std::optional<qint64> TsqlNumbers::parseWhole(const QString& raw) {
  const QString text = raw.trimmed();
  if (text.isEmpty()) return 0;
  int i = 0;
  bool negative = false;
  if (text[0] == u'+' || text[0] == u'-') {
    negative = text[0] == u'-';
    ++i;
  }
  if (i >= text.size()) return std::nullopt;
  qint64 value = 0;
  for (; i < text.size(); ++i) {
    const QChar c = text[i];
    if (!c.isDigit() || c.unicode() >= 128) return std::nullopt;
    if (value > (std::numeric_limits<qint64>::max() - 9) / 10) return std::nullopt;
    value = value * 10 + c.digitValue();
  }
  return negative ? -value : value;
}

bool TsqlNumbers::toDouble(sqlite3_value* value, double& out) {
  switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
      out = sqlite3_value_double(value);
      return true;
    case SQLITE_TEXT: {
      QString text = valueText(value).trimmed();
      text.remove(u',');
      if (text.startsWith(u'$')) text.remove(0, 1);
      bool ok = false;
      out = text.isEmpty() ? 0.0 : text.toDouble(&ok);
      return ok || text.isEmpty();
    }
    default:
      return false;
  }
}

double TsqlNumbers::round(double value, int digits, bool truncate) {
  const double scale = std::pow(10.0, digits);
  // Go through 15 significant digits first, so that 2.675 rounds to 2.68 as a decimal does.
  char text[32];
  double scaled = value * scale;
  const auto written =
      std::to_chars(text, text + sizeof text, scaled, std::chars_format::general, 15);
  std::from_chars(text, written.ptr, scaled);
  const double whole = truncate ? std::trunc(scaled) : std::round(scaled);
  return whole / scale;
}

void TsqlNumbers::add(sqlite3_context* ctx, sqlite3_value* a, sqlite3_value* b) {
  const int ta = sqlite3_value_type(a);
  const int tb = sqlite3_value_type(b);
  if (ta == SQLITE_NULL || tb == SQLITE_NULL) return sqlite3_result_null(ctx);
  const bool textA = ta == SQLITE_TEXT || ta == SQLITE_BLOB;
  const bool textB = tb == SQLITE_TEXT || tb == SQLITE_BLOB;
  if (textA && textB) {
    QByteArray joined(reinterpret_cast<const char*>(sqlite3_value_text(a)), sqlite3_value_bytes(a));
    joined.append(reinterpret_cast<const char*>(sqlite3_value_text(b)), sqlite3_value_bytes(b));
    return resultText(ctx, joined);
  }
  if (textA || textB) {
    sqlite3_value* text = textA ? a : b;
    sqlite3_value* number = textA ? b : a;
    // A date-time kept as text plus a number adds days, as datetime + int does.
    const auto* raw = reinterpret_cast<const char*>(sqlite3_value_text(text));
    if (auto when = DateTimeText::parseCanonical(raw, sqlite3_value_bytes(text))) {
      const double days = sqlite3_value_double(number);
      return resultText(ctx, DateTimeText::formatUtf8(when->addMSecs(
                                 static_cast<qint64>(std::llround(days * 86400000.0)))));
    }
    if (sqlite3_value_type(number) == SQLITE_INTEGER) {
      const auto whole = parseWhole(valueText(text));
      if (!whole)
        return resultError(
            ctx, 245,
            conversionMessage(valueText(text), QStringLiteral("varchar"), QStringLiteral("int")));
      qint64 sum = 0;
      if (__builtin_add_overflow(*whole, sqlite3_value_int64(number), &sum)) {
        return resultOverflow(ctx, QStringLiteral("int"));
      }
      return sqlite3_result_int64(ctx, sum);
    }
    double parsed = 0;
    if (!toDouble(text, parsed)) {
      return resultError(ctx, 8114, QStringLiteral("Error converting data type varchar to float."));
    }
    return sqlite3_result_double(ctx, parsed + sqlite3_value_double(number));
  }
  if (ta == SQLITE_INTEGER && tb == SQLITE_INTEGER) {
    qint64 sum = 0;
    if (!__builtin_add_overflow(sqlite3_value_int64(a), sqlite3_value_int64(b), &sum)) {
      return sqlite3_result_int64(ctx, sum);
    }
  }
  sqlite3_result_double(ctx, sqlite3_value_double(a) + sqlite3_value_double(b));
}

void TsqlNumbers::toInt(sqlite3_context* ctx, sqlite3_value* value, const QString& source,
                        const QString& target) {
  qint64 result = 0;
  switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
      return sqlite3_result_null(ctx);
    case SQLITE_INTEGER:
      result = sqlite3_value_int64(value);
      break;
    case SQLITE_FLOAT: {
      const double d = std::trunc(sqlite3_value_double(value));
      if (std::fabs(d) > 9.2e18) return resultOverflow(ctx, target);
      result = static_cast<qint64>(d);
      break;
    }
    default: {
      const QString text = valueText(value);
      const auto whole = parseWhole(text);
      if (!whole) return resultError(ctx, 245, conversionMessage(text, source, target));
      if (!inRange(*whole, target)) {
        return resultError(ctx, 248,
                           QStringLiteral("The conversion of the %1 value '%2' overflowed an %3 "
                                          "column.")
                               .arg(source, text, target));
      }
      result = *whole;
    }
  }
  if (!inRange(result, target)) return resultOverflow(ctx, target);
  sqlite3_result_int64(ctx, result);
}

void TsqlNumbers::toBit(sqlite3_context* ctx, sqlite3_value* value) {
  switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
      return sqlite3_result_null(ctx);
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
      return sqlite3_result_int(ctx, sqlite3_value_double(value) != 0 ? 1 : 0);
    default:
      break;
  }
  const QString text = valueText(value).trimmed();
  if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
    return sqlite3_result_int(ctx, 1);
  if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
    return sqlite3_result_int(ctx, 0);
  double number = 0;
  if (toDouble(value, number)) return sqlite3_result_int(ctx, number != 0 ? 1 : 0);
  resultError(ctx, 245, conversionMessage(text, QStringLiteral("varchar"), QStringLiteral("bit")));
}

}  // namespace dt::db::embedded
