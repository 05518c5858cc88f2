#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// The value forms every message shares. Each function is small and pure; the document
// builders are written in terms of them, so a form is decided in one place only.
namespace dt::einvoice {

// Leading and trailing characters of code 32 or below removed (blanks, tabs, CR/LF, NUL
// and the other control characters).
QString trimValue(const QString& value);

// At most the first n characters. A character is a Unicode code point, so a surrogate pair
// counts once and is never cut in half, as the schemas' maxLength counts.
QString firstChars(const QString& value, int n);

// trimValue, then firstChars.
QString trimCut(const QString& value, int n);

// "YYYYMMDD". A NULL (invalid) date-time raises MigDataError naming `what`.
QString migDate(const QDateTime& value, const QString& what);
// "hh:nn:ss", hours 00 to 23. A NULL date-time raises MigDataError naming `what`.
QString migTime(const QDateTime& value, const QString& what);

// The value rounded to the nearest integer, halves to the even neighbour (2.5 -> 2,
// 3.5 -> 4, -2.5 -> -2). A value that is not a finite number within +/-1e15 raises
// MigDataError.
qint64 wholeAmount(double value);
// wholeAmount as plain decimal digits with a leading "-" when negative ("0" for -0.4).
QString wholeAmountText(double value);

// Shortest plain decimal text: "." as point, no exponent, no thousands separator, no
// trailing zeros, no point for whole values (2, 35, 12.5, -0.25). The value is read to 15
// significant digits first, so the binary noise of a double (9.0999999999999996 for
// 10.1 - 1) never reaches the document.
QString decimalText(double value);

// The buyer's identifier: bizno trimmed, or "0000000000" for a consumer.
QString buyerIdentifier(const QString& bizno);

// The characters XML 1.0 allows (tab, LF, CR, U+0020..U+D7FF, U+E000..U+FFFD and whole
// surrogate pairs); every other character is dropped.
QString dropNonXmlChars(const QString& value);

// seller "_" invoice number "_" mmddhhnnss ".xml", both codes trimmed.
QString migFileName(const QString& seller, const QString& invno, const QDateTime& localTime);

}  // namespace dt::einvoice
