#include "einvoice/MigValues.h"

#include "einvoice/MigDataError.h"

#include <charconv>
#include <cmath>
#include <string>

namespace dt::einvoice {

namespace {

bool isFill(QChar c) { return c.unicode() <= 32; }

void requireValid(const QDateTime& value, const QString& what) {
  if (!value.isValid()) {
    throw MigDataError(QStringLiteral("%1 日期時間空白").arg(what),
                       MigDataError::Kind::MissingDate);
  }
}

// Digits and decimal exponent of |value| at 15 significant digits, trailing zeros removed:
// 12.5 gives ("125", 1), 0.05 gives ("5", -2).
std::pair<std::string, int> significantDigits(double value) {
  char buf[64];
  const auto r =
      std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
  const std::string text(buf, r.ptr);  // d.ddddddddddddddde+XX
  const size_t e = text.find('e');
  std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
  const int exponent = std::stoi(text.substr(e + 1));
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  return {digits, exponent};
}

}  // namespace

QString trimValue(const QString& value) {
  qsizetype begin = 0;
  qsizetype end = value.size();
  while (begin < end && isFill(value.at(begin))) ++begin;
  while (end > begin && isFill(value.at(end - 1))) --end;
  return value.mid(begin, end - begin);
}

QString firstChars(const QString& value, int n) {
  qsizetype pos = 0;
  for (int count = 0; count < n && pos < value.size(); ++count) {
    const bool pair = value.at(pos).isHighSurrogate() && pos + 1 < value.size() &&
                      value.at(pos + 1).isLowSurrogate();
    pos += pair ? 2 : 1;
  }
  return value.left(pos);
}

QString trimCut(const QString& value, int n) { return firstChars(trimValue(value), n); }

QString migDate(const QDateTime& value, const QString& what) {
  requireValid(value, what);
  const QDate d = value.date();
  return QString::asprintf("%04d%02d%02d", d.year(), d.month(), d.day());
}

QString migTime(const QDateTime& value, const QString& what) {
  requireValid(value, what);
  const QTime t = value.time();
  return QString::asprintf("%02d:%02d:%02d", t.hour(), t.minute(), t.second());
}

qint64 wholeAmount(double value) {
  if (!std::isfinite(value) || std::fabs(value) > 1e15) {
    throw MigDataError(QStringLiteral("金額超出範圍: %1").arg(value));
  }
  const double below = std::floor(value);
  const double diff = value - below;
  double result = below;
  if (diff > 0.5 || (diff == 0.5 && std::fmod(below, 2.0) != 0.0)) result = below + 1.0;
  return static_cast<qint64>(result);
}

QString wholeAmountText(double value) { return QString::number(wholeAmount(value)); }

QString decimalText(double value) {
  if (!std::isfinite(value)) throw MigDataError(QStringLiteral("數值無效: %1").arg(value));
  if (value == 0.0) return QStringLiteral("0");
  const auto [digits, exponent] = significantDigits(value);
  std::string out = value < 0 ? "-" : "";
  const int pointAt = exponent + 1;  // digits before the decimal point
  if (pointAt <= 0) {
    out += "0." + std::string(static_cast<size_t>(-pointAt), '0') + digits;
  } else if (static_cast<size_t>(pointAt) >= digits.size()) {
    out += digits + std::string(static_cast<size_t>(pointAt) - digits.size(), '0');
  } else {
    out += digits.substr(0, static_cast<size_t>(pointAt)) + "." +
           digits.substr(static_cast<size_t>(pointAt));
  }
  return QString::fromStdString(out);
}

QString buyerIdentifier(const QString& bizno) {
  const QString id = trimValue(bizno);
  return id.isEmpty() ? QStringLiteral("0000000000") : id;
}

QString dropNonXmlChars(const QString& value) {
  QString out;
  out.reserve(value.size());
  for (qsizetype i = 0; i < value.size(); ++i) {
    const char16_t c = value.at(i).unicode();
    if (QChar::isHighSurrogate(c)) {
      if (i + 1 < value.size() && value.at(i + 1).isLowSurrogate()) {
        out += value.at(i);
        out += value.at(++i);
      }
      continue;
    }
    const bool allowed = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
                         (c >= 0xE000 && c <= 0xFFFD);
    if (allowed) out += QChar(c);
  }
  return out;
}

QString migFileName(const QString& seller, const QString& invno, const QDateTime& localTime) {
  const QDate d = localTime.date();
  const QTime t = localTime.time();
  return trimValue(seller) + QLatin1Char('_') + trimValue(invno) + QLatin1Char('_') +
         QString::asprintf("%02d%02d%02d%02d%02d", d.month(), d.day(), t.hour(), t.minute(),
                           t.second()) +
         QStringLiteral(".xml");
}

}  // namespace dt::einvoice
