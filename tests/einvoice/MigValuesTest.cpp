#include "einvoice/MigDataError.h"
#include "einvoice/MigValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace dt::einvoice {
namespace {

// A text from UTF-16 code units, so that NUL and lone surrogates can be written down.
QString units(std::initializer_list<char16_t> codes) {
  QString s;
  for (char16_t c : codes) s += QChar(c);
  return s;
}

const QString kExtB = QString::fromUtf8("\xF0\xA0\x80\x8B");  // U+2000B, a surrogate pair

TEST(MigValues, TrimRemovesEveryCharacterOfCode32OrBelowAtBothEnds) {
  struct Case {
    QString in, out;
  };
  const Case cases[] = {
      {units({' ', '\t', 0x01, 'A', ' ', 'B', 0x1F, '\r', '\n'}), QStringLiteral("A B")},
      {units({0, 0, 'X', 0}), QStringLiteral("X")},
      {units({0, ' ', 0x10}), QString()},
      {QString(), QString()},
      // Code 127 and the ideographic blank are above 32 and stay.
      {units({0x7F, 'A', 0x3000}), units({0x7F, 'A', 0x3000})},
      {QStringLiteral("  中文 名稱 "), QStringLiteral("中文 名稱")},
  };
  for (const Case& c : cases) EXPECT_EQ(trimValue(c.in), c.out) << c.in.toStdString();
}

TEST(MigValues, FirstCharsCountsCodePointsAndNeverSplitsASurrogatePair) {
  struct Case {
    QString in;
    int n;
    QString out;
  };
  const Case cases[] = {
      {QStringLiteral("一二三四五"), 3, QStringLiteral("一二三")},
      {QStringLiteral("AB") + kExtB + QStringLiteral("CD"), 3, QStringLiteral("AB") + kExtB},
      {QStringLiteral("AB") + kExtB + QStringLiteral("CD"), 2, QStringLiteral("AB")},
      {kExtB + kExtB + kExtB, 2, kExtB + kExtB},
      {QStringLiteral("abc"), 10, QStringLiteral("abc")},
      {QStringLiteral("abc"), 0, QString()},
      // A lone surrogate is one character of its own.
      {units({0xD840, 'a', 'b'}), 2, units({0xD840, 'a'})},
  };
  for (const Case& c : cases) EXPECT_EQ(firstChars(c.in, c.n), c.out) << c.n;
  EXPECT_EQ(trimCut(QStringLiteral(" \t一二三四 "), 2), QStringLiteral("一二"));
  EXPECT_EQ(trimCut(QStringLiteral("  ab  "), 3), QStringLiteral("ab"));
}

TEST(MigValues, DatesAndTimesHaveFixedDigits) {
  const QDateTime a(QDate(2017, 2, 3), QTime(14, 5, 9));
  EXPECT_EQ(migDate(a, QStringLiteral("InvoiceDate")), QStringLiteral("20170203"));
  EXPECT_EQ(migTime(a, QStringLiteral("InvoiceTime")), QStringLiteral("14:05:09"));
  const QDateTime b(QDate(2023, 12, 31), QTime(23, 59, 59, 999));
  EXPECT_EQ(migDate(b, {}), QStringLiteral("20231231"));
  EXPECT_EQ(migTime(b, {}), QStringLiteral("23:59:59"));
  const QDateTime c(QDate(2024, 1, 1), QTime(0, 0, 0));
  EXPECT_EQ(migTime(c, {}), QStringLiteral("00:00:00"));
}

TEST(MigValues, MissingDateTimeIsAnErrorNamingTheElement) {
  try {
    migDate(QDateTime(), QStringLiteral("CancelDate"));
    FAIL() << "no error";
  } catch (const MigDataError& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("CancelDate")));
  }
  EXPECT_THROW(migTime(QDateTime(), QStringLiteral("CancelTime")), MigDataError);
}

TEST(MigValues, WholeAmountsRoundHalvesToTheEvenNeighbour) {
  struct Case {
    double in;
    const char* out;
  };
  const Case cases[] = {
      {0.5, "0"},
      {1.5, "2"},
      {2.5, "2"},
      {3.5, "4"},
      {-0.5, "0"},
      {-1.5, "-2"},
      {-2.5, "-2"},
      {-3.5, "-4"},
      {2.4999, "2"},
      {2.5001, "3"},
      {94.999, "95"},
      {100, "100"},
      {-0.4, "0"},
      {-0.0, "0"},
      {4.76, "5"},
      {1e12 + 0.5, "1000000000000"},
      {1e12 + 1.5, "1000000000002"},
      {-105, "-105"},
  };
  for (const Case& c : cases) EXPECT_EQ(wholeAmountText(c.in), QLatin1String(c.out)) << c.in;
  EXPECT_EQ(wholeAmount(95.0) + wholeAmount(4.5), 99);
}

TEST(MigValues, WholeAmountRefusesWhatIsNotAnAmount) {
  EXPECT_THROW(wholeAmount(std::numeric_limits<double>::quiet_NaN()), MigDataError);
  EXPECT_THROW(wholeAmount(std::numeric_limits<double>::infinity()), MigDataError);
  EXPECT_THROW(wholeAmount(1e16), MigDataError);
}

TEST(MigValues, DecimalTextIsTheShortestPlainForm) {
  struct Case {
    double in;
    const char* out;
  };
  const Case cases[] = {
      {2.0, "2"},
      {35, "35"},
      {12.5, "12.5"},
      {0.05, "0.05"},
      {-0.25, "-0.25"},
      {10.1 - 1, "9.1"},
      {0.1 + 0.2, "0.3"},
      {1e15, "1000000000000000"},
      {123456.7891, "123456.7891"},
      {1e-7, "0.0000001"},
      {-0.0, "0"},
      {0, "0"},
      {100, "100"},
      {1200, "1200"},
      {-105, "-105"},
      {33.3333, "33.3333"},
  };
  for (const Case& c : cases) EXPECT_EQ(decimalText(c.in), QLatin1String(c.out)) << c.in;
  EXPECT_THROW(decimalText(std::nan("")), MigDataError);
}

TEST(MigValues, ConsumerBuyerIsTenZeros) {
  EXPECT_EQ(buyerIdentifier(QString()), QStringLiteral("0000000000"));
  EXPECT_EQ(buyerIdentifier(QStringLiteral(" \t")), QStringLiteral("0000000000"));
  EXPECT_EQ(buyerIdentifier(QStringLiteral(" 12345678 ")), QStringLiteral("12345678"));
}

TEST(MigValues, CharactersXmlCannotCarryAreDropped) {
  struct Case {
    QString in, out;
  };
  const Case cases[] = {
      {units({'a', 0x01, 'b', 0, 'c', 0x1F}), QStringLiteral("abc")},
      {units({'a', '\t', '\n', '\r', 'b'}), units({'a', '\t', '\n', '\r', 'b'})},
      {units({'a', 0xFFFE, 0xFFFF, 0xFFFD}), units({'a', 0xFFFD})},
      {units({'a', 0xD840}), QStringLiteral("a")},                // lone high at the end
      {units({0xDC0B, 'a', 0xD840, 'b'}), QStringLiteral("ab")},  // lone low, lone high
      {QStringLiteral("中") + kExtB, QStringLiteral("中") + kExtB},
      {units({0xD7FF, 0xE000}), units({0xD7FF, 0xE000})},
  };
  for (const Case& c : cases) EXPECT_EQ(dropNonXmlChars(c.in), c.out);
}

TEST(MigValues, FileNameCarriesSellerInvoiceAndTheSecondWithoutYear) {
  EXPECT_EQ(migFileName(QStringLiteral("12345678"), QStringLiteral("AB12345678"),
                        QDateTime(QDate(2017, 2, 3), QTime(14, 5, 9))),
            QStringLiteral("12345678_AB12345678_0203140509.xml"));
  EXPECT_EQ(migFileName(QStringLiteral(" 12345678 "), QStringLiteral("AB12345678  "),
                        QDateTime(QDate(2016, 12, 31), QTime(23, 59, 59, 500))),
            QStringLiteral("12345678_AB12345678_1231235959.xml"));
  EXPECT_EQ(migFileName(QStringLiteral("1"), QStringLiteral("CD00000001"),
                        QDateTime(QDate(2020, 1, 1), QTime(0, 0, 0))),
            QStringLiteral("1_CD00000001_0101000000.xml"));
}

}  // namespace
}  // namespace dt::einvoice
