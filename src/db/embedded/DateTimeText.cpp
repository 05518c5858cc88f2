/*
 * Converts date-times between QDateTime and the engine's stored text "yyyy-MM-dd hh:mm:ss.zzz",
 * and reads the looser text forms a T-SQL client may send. formatParts writes the stored form with
 * snprintf. canonicalParts checks a byte buffer against that fixed layout by position and is
 * shared by parseCanonical and isCanonical. parse walks the trimmed text with a Cursor through
 * parseDate and parseTime, filling missing parts from 1900-01-01 00:00. formatStyle maps CONVERT
 * style numbers to Qt patterns and builds styles 0 and 100 by hand.
 */
#include "db/embedded/DateTimeText.h"

#include <cstdio>

namespace dt::db::embedded {

namespace {

// Reads exactly count ASCII digits starting at text[from]; out is left untouched when any of them
// is not a digit.
bool digitsAt(const char* text, int from, int count, int& out) {
  int value = 0;
  for (int i = from; i < from + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  out = value;
  return true;
}

// Holds a reference to the text, so it must not outlive it. pos only moves forward, and peek past
// the end gives a null QChar, which matches no separator.
struct Cursor {
  const QString& s;
  int pos = 0;
  bool atEnd() const { return pos >= s.size(); }
  QChar peek() const { return atEnd() ? QChar() : s.at(pos); }
  // Reads 1..maxDigits digits.
  bool number(int maxDigits, int& out, int* count = nullptr) {
    // Stops at maxDigits: reading "123" with 2 gives 12 and leaves pos on the 3. count tells
    // callers how many digits were read, which is how a year is told from a day or month.
    int n = 0;
    int value = 0;
    while (!atEnd() && n < maxDigits && s.at(pos).isDigit()) {
      value = value * 10 + s.at(pos).digitValue();
      ++pos;
      ++n;
    }
    if (count) *count = n;
    out = value;
    return n > 0;
  }
};

bool parseTime(Cursor& c, QTime& time) {
  int h = 0, m = 0, sec = 0, ms = 0;
  if (!c.number(2, h) || c.peek() != u':') return false;
  ++c.pos;
  if (!c.number(2, m)) return false;
  if (c.peek() == u':') {
    ++c.pos;
    if (!c.number(2, sec)) return false;
    if (c.peek() == u'.' || c.peek() == u':') {
      ++c.pos;
      // The fraction after '.' or ':' is scaled to milliseconds: ".5" reads 5 from one digit, and
      // two multiplications by 10 give 500. Digits beyond three are skipped.
      int digits = 0;
      int frac = 0;
      if (!c.number(3, frac, &digits)) return false;
      while (digits++ < 3) frac *= 10;
      while (!c.atEnd() && c.peek().isDigit()) ++c.pos;  // finer than milliseconds
      ms = frac;
    }
  }
  while (!c.atEnd() && c.peek().isSpace()) ++c.pos;
  // Trailing AM or PM, in any case, shifts the hour: 1:00 PM gives 13, 12:00 AM gives 0. Any other
  // trailing text fails.
  if (!c.atEnd()) {
    const QString rest = c.s.mid(c.pos).toUpper();
    if (rest == QLatin1String("PM") && h < 12)
      h += 12;
    else if (rest == QLatin1String("AM") && h == 12)
      h = 0;
    else if (rest != QLatin1String("AM") && rest != QLatin1String("PM"))
      return false;
    c.pos = c.s.size();
  }
  // QTime rejects out-of-range parts, so 25:00 or 10:61 fails here.
  time = QTime(h, m, sec, ms);
  return time.isValid();
}

bool parseDate(Cursor& c, QDate& date) {
  int first = 0;
  int digits = 0;
  if (!c.number(8, first, &digits)) return false;
  // An unbroken run of eight digits is yyyyMMdd: 20170203 gives 2017-02-03.
  if (digits == 8) {
    date = QDate(first / 10000, first / 100 % 100, first % 100);
    return date.isValid();
  }
  // Otherwise the same separator must appear twice. A four-digit first part means year-month-day
  // and a four-digit third part means month/day/year; anything else, such as 03/02/17, fails.
  const QChar sep = c.peek();
  if (sep != u'-' && sep != u'/' && sep != u'.') return false;
  ++c.pos;
  int second = 0, third = 0;
  if (!c.number(2, second) || c.peek() != sep) return false;
  ++c.pos;
  int thirdDigits = 0;
  if (!c.number(4, third, &thirdDigits)) return false;
  if (digits == 4) {
    date = QDate(first, second, third);
  } else if (thirdDigits == 4) {
    date = QDate(third, first, second);  // month/day/year, the us_english order
  } else {
    return false;
  }
  return date.isValid();
}

}  // namespace

QString DateTimeText::format(const QDateTime& value) {
  // The stored form is digits and ASCII separators only, so Latin-1 reads it unchanged.
  return QString::fromLatin1(formatUtf8(value));
}

QByteArray DateTimeText::formatUtf8(const QDateTime& value) {
  const QDate d = value.date();
  const QTime t = value.time();
  return formatParts(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec());
}

QByteArray DateTimeText::formatParts(int year, int month, int day, int hour, int minute, int second,
                                     int msec) {
  char buffer[40];
  // For 2017-02-03 10:00 this writes the 23 characters "2017-02-03 10:00:00.000", and n is that
  // count.
  const int n = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", year,
                              month, day, hour, minute, second, msec);
  return QByteArray(buffer, n);
}

namespace {

// The date and the time of the stored form, or nothing when `text` is not exactly that form.
std::optional<std::pair<QDate, QTime>> canonicalParts(const char* text, int size) {
  // The text must be exactly 23 bytes, with separators at fixed offsets 4, 7, 10, 13, 16 and 19;
  // the digit groups between them are checked next.
  if (size != 23 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':' || text[19] != '.') {
    return std::nullopt;
  }
  int y, mo, d, h, mi, s, ms;
  if (!digitsAt(text, 0, 4, y) || !digitsAt(text, 5, 2, mo) || !digitsAt(text, 8, 2, d) ||
      !digitsAt(text, 11, 2, h) || !digitsAt(text, 14, 2, mi) || !digitsAt(text, 17, 2, s) ||
      !digitsAt(text, 20, 3, ms)) {
    return std::nullopt;
  }
  const QDate date(y, mo, d);
  const QTime time(h, mi, s, ms);
  // The digit checks alone let 2017-02-30 or 24:00 through; QDate and QTime validity rejects them.
  if (!date.isValid() || !time.isValid()) return std::nullopt;
  return std::pair{date, time};
}

}  // namespace

std::optional<QDateTime> DateTimeText::parseCanonical(const char* text, int size) {
  const auto parts = canonicalParts(text, size);
  if (!parts) return std::nullopt;
  // Built only from parts already known valid; the QDateTime is in local time.
  return QDateTime(parts->first, parts->second);
}

bool DateTimeText::isCanonical(const char* text, int size) {
  return canonicalParts(text, size).has_value();
}

std::optional<QDateTime> DateTimeText::parse(const QString& raw) {
  const QString text = raw.trimmed();
  // Blank text converts to midnight of 1900-01-01.
  if (text.isEmpty()) return QDateTime(QDate(1900, 1, 1), QTime(0, 0));
  Cursor c{text};
  QDate date(1900, 1, 1);
  QTime time(0, 0);
  // Reads a date first when the text has a date separator, is eight characters long, or has no
  // colon. So "10:30" is a time alone on 1900-01-01, and "20170203" is a compact date. After a
  // date, a 'T' or spaces may lead to a time.
  if (text.contains(u'-') || text.contains(u'/') || text.contains(u'.') || text.size() == 8 ||
      !text.contains(u':')) {
    if (!parseDate(c, date)) return std::nullopt;
    if (c.peek() == u'T' || c.peek().isSpace()) {
      while (!c.atEnd() && (c.peek() == u'T' || c.peek().isSpace())) ++c.pos;
      if (!c.atEnd() && !parseTime(c, time)) return std::nullopt;
    }
  } else if (!parseTime(c, time)) {
    return std::nullopt;
  }
  // Any unread character fails the whole conversion: "2017-02-03x" stops after the date with 'x'
  // left.
  if (!c.atEnd()) return std::nullopt;
  return QDateTime(date, time);
}

std::optional<QString> DateTimeText::formatStyle(const QDateTime& value, int style) {
  struct Style {
    int number;
    const char* pattern;
  };
  static const Style styles[] = {{1, "MM/dd/yy"},
                                 {101, "MM/dd/yyyy"},
                                 {2, "yy.MM.dd"},
                                 {102, "yyyy.MM.dd"},
                                 {8, "hh:mm:ss"},
                                 {108, "hh:mm:ss"},
                                 {10, "MM-dd-yy"},
                                 {110, "MM-dd-yyyy"},
                                 {11, "yy/MM/dd"},
                                 {111, "yyyy/MM/dd"},
                                 {12, "yyMMdd"},
                                 {112, "yyyyMMdd"},
                                 {14, "hh:mm:ss:zzz"},
                                 {114, "hh:mm:ss:zzz"},
                                 {20, "yyyy-MM-dd hh:mm:ss"},
                                 {120, "yyyy-MM-dd hh:mm:ss"},
                                 {21, "yyyy-MM-dd hh:mm:ss.zzz"},
                                 {121, "yyyy-MM-dd hh:mm:ss.zzz"},
                                 {23, "yyyy-MM-dd"},
                                 {126, "yyyy-MM-ddThh:mm:ss.zzz"}};
  // Two-digit-year styles share the table with their 1xx four-digit twins; hh in a Qt pattern is a
  // 24-hour clock.
  if (style == 0 || style == 100) {
    // "Feb  3 2017 10:00AM", the default text of a datetime.
    const QTime t = value.time();
    // Converts to a 12-hour clock, where 0 and 12 both show as 12. %2d pads day and hour with a
    // space, so 2017-02-03 13:05 gives "Feb  3 2017  1:05PM".
    int hour12 = t.hour() % 12;
    if (hour12 == 0) hour12 = 12;
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%s %2d %04d %2d:%02d%s", months[value.date().month() - 1],
                  value.date().day(), value.date().year(), hour12, t.minute(),
                  t.hour() < 12 ? "AM" : "PM");
    return QString::fromLatin1(buffer);
  }
  for (const Style& s : styles) {
    if (s.number == style) return value.toString(QLatin1String(s.pattern));
  }
  // A style number found neither here nor in the table gives no value.
  return std::nullopt;
}

}  // namespace dt::db::embedded
