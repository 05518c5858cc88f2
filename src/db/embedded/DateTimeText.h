#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace dt::db::embedded {

// How the engine keeps date-times: text "yyyy-MM-dd hh:mm:ss.zzz", which sorts and
// compares in time order, and the date formats SQL Server accepts in text.
class DateTimeText {
 public:
  static QString format(const QDateTime& value);
  static QByteArray formatUtf8(const QDateTime& value);
  // The stored form of a date and time given by their parts (month 1-12).
  static QByteArray formatParts(int year, int month, int day, int hour, int minute, int second,
                                int msec);
  // Exactly the stored form; fast, used when reading every row.
  static std::optional<QDateTime> parseCanonical(const char* text, int size);
  // Whether `text` is exactly the stored form of a valid date-time; it reads no time zone,
  // which making a local QDateTime does.
  static bool isCanonical(const char* text, int size);
  // The forms SQL Server converts from text: yyyy-MM-dd, yyyy/MM/dd, yyyy.MM.dd, yyyyMMdd,
  // MM/dd/yyyy, each optionally followed by a time hh:mm[:ss[.fff]], also after a 'T'.
  static std::optional<QDateTime> parse(const QString& text);
  // SQL Server's CONVERT styles; empty when the style is unknown.
  static std::optional<QString> formatStyle(const QDateTime& value, int style);
};

}  // namespace dt::db::embedded
