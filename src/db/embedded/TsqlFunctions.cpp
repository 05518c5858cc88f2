#include "db/embedded/TsqlFunctions.h"

#include "db/DbError.h"
#include "db/embedded/DateTimeText.h"
#include "db/embedded/EngineClock.h"
#include "db/embedded/FunctionSupport.h"
#include "db/embedded/RowRuleFunctions.h"
#include "db/embedded/TsqlDateFunctions.h"
#include "db/embedded/TsqlNumbers.h"

#include <cmath>

namespace dt::db::embedded {

namespace {

int trimmedSize(const unsigned char* text, int size) {
  while (size > 0 && text[size - 1] == ' ') --size;
  return size;
}

void getdateFunction(sqlite3_context* ctx, int, sqlite3_value**) {
  auto* clock = static_cast<EngineClock*>(sqlite3_user_data(ctx));
  resultText(ctx, clock->now());
}

void isnumericFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  switch (sqlite3_value_type(argv[0])) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
      sqlite3_result_int(ctx, 1);
      return;
    case SQLITE_TEXT:
      sqlite3_result_int(ctx, TsqlNumbers::isNumeric(valueText(argv[0])) ? 1 : 0);
      return;
    default:
      sqlite3_result_int(ctx, 0);
  }
}

void lenFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  const unsigned char* text = sqlite3_value_text(argv[0]);
  const int size = trimmedSize(text, sqlite3_value_bytes(argv[0]));
  int chars = 0;
  for (int i = 0; i < size; ++i) {
    if ((text[i] & 0xC0) != 0x80) ++chars;
  }
  sqlite3_result_int(ctx, chars);
}

void rightFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
    return sqlite3_result_null(ctx);
  }
  const QString text = valueText(argv[0]);
  const qint64 n = sqlite3_value_int64(argv[1]);
  if (n < 0)
    return resultError(ctx, 536,
                       QStringLiteral("Invalid length parameter passed to the right function."));
  resultText(ctx, text.right(static_cast<int>(std::min<qint64>(n, text.size()))));
}

void roundFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
    return sqlite3_result_null(ctx);
  }
  const int digits = sqlite3_value_int(argv[1]);
  const bool truncate = argc > 2 && sqlite3_value_int(argv[2]) != 0;
  if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
    const qint64 value = sqlite3_value_int64(argv[0]);
    if (digits >= 0) return sqlite3_result_int64(ctx, value);
    const double rounded = TsqlNumbers::round(static_cast<double>(value), digits, truncate);
    return sqlite3_result_int64(ctx, static_cast<qint64>(rounded));
  }
  double value = 0;
  if (!TsqlNumbers::toDouble(argv[0], value)) {
    return resultError(ctx, 8114, QStringLiteral("Error converting data type varchar to float."));
  }
  sqlite3_result_double(ctx, TsqlNumbers::round(value, digits, truncate));
}

void addFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  TsqlNumbers::add(ctx, argv[0], argv[1]);
}

void toIntFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  TsqlNumbers::toInt(ctx, argv[0], valueText(argv[1]), valueText(argv[2]));
}

void toNumFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  double value = 0;
  if (!TsqlNumbers::toDouble(argv[0], value)) {
    return resultError(ctx, 8114,
                       QStringLiteral("Error converting data type %1 to %2.")
                           .arg(valueText(argv[1]), valueText(argv[2])));
  }
  sqlite3_result_double(ctx, value);
}

void toBitFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  TsqlNumbers::toBit(ctx, argv[0]);
}

// tsql_totext(value, length, fixed, style): CAST/CONVERT to a text type.
void toTextFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const int type = sqlite3_value_type(argv[0]);
  if (type == SQLITE_NULL) return sqlite3_result_null(ctx);
  const int length = sqlite3_value_int(argv[1]);
  const bool fixed = sqlite3_value_int(argv[2]) != 0;
  const int style = sqlite3_value_int(argv[3]);
  QString text;
  if (type == SQLITE_FLOAT) {
    text = QString::number(sqlite3_value_double(argv[0]), 'g', 15);
  } else {
    text = valueText(argv[0]);
  }
  if (style < 0 && type == SQLITE_TEXT) {
    // A date-time without a style reads as SQL Server's default "Feb  3 2017 10:00AM".
    const auto* raw = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    if (auto when = DateTimeText::parseCanonical(raw, sqlite3_value_bytes(argv[0]))) {
      text = *DateTimeText::formatStyle(*when, 0);
    }
  } else if (style >= 0 && type == SQLITE_TEXT) {
    if (auto when = valueDateTime(argv[0])) {
      if (auto styled = DateTimeText::formatStyle(*when, style)) {
        text = *styled;
      } else {
        return resultError(ctx, 281,
                           QStringLiteral("%1 is not a valid style number when converting from "
                                          "datetime to a character string.")
                               .arg(style));
      }
    }
  }
  if (length > 0 && text.size() > length) text.truncate(length);
  if (fixed && length > 0 && text.size() < length) text = text.leftJustified(length, u' ');
  resultText(ctx, text);
}

void toDateTimeFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  const auto when = valueDateTime(argv[0]);
  if (!when) {
    return resultError(
        ctx, 241,
        QStringLiteral(
            "Conversion failed when converting date and/or time from character string."));
  }
  resultText(ctx, DateTimeText::formatUtf8(*when));
}

}  // namespace

int TsqlFunctions::collate(void*, int size1, const void* text1, int size2, const void* text2) {
  const auto* a = static_cast<const unsigned char*>(text1);
  const auto* b = static_cast<const unsigned char*>(text2);
  size1 = trimmedSize(a, size1);
  size2 = trimmedSize(b, size2);
  int i = 0;
  const int common = std::min(size1, size2);
  for (; i < common; ++i) {
    unsigned char ca = a[i];
    unsigned char cb = b[i];
    if (ca >= 0x80 || cb >= 0x80) break;
    if (ca >= 'A' && ca <= 'Z') ca = static_cast<unsigned char>(ca + 32);
    if (cb >= 'A' && cb <= 'Z') cb = static_cast<unsigned char>(cb + 32);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (i == common) return size1 == size2 ? 0 : (size1 < size2 ? -1 : 1);
  // Past the plain ASCII part: let Qt fold the case of the rest.
  const QString restA = QString::fromUtf8(reinterpret_cast<const char*>(a + i), size1 - i);
  const QString restB = QString::fromUtf8(reinterpret_cast<const char*>(b + i), size2 - i);
  const int order = restA.compare(restB, Qt::CaseInsensitive);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

void TsqlFunctions::install(sqlite3* db, EngineClock* clock) {
  if (sqlite3_create_collation(db, "tsql", SQLITE_UTF8, nullptr, &TsqlFunctions::collate) !=
      SQLITE_OK) {
    throw DbError(QStringLiteral("Cannot register the text collation: %1")
                      .arg(QString::fromUtf8(sqlite3_errmsg(db))));
  }
  static const SqlFunction functions[] = {
      {"tsql_isnumeric", 1, isnumericFunction},   {"tsql_len", 1, lenFunction},
      {"tsql_right", 2, rightFunction},           {"tsql_round", 2, roundFunction},
      {"tsql_round", 3, roundFunction},           {"tsql_add", 2, addFunction},
      {"tsql_toint", 3, toIntFunction},           {"tsql_tonum", 3, toNumFunction},
      {"tsql_tobit", 1, toBitFunction},           {"tsql_totext", 4, toTextFunction},
      {"tsql_todatetime", 1, toDateTimeFunction},
  };
  registerFunctions(db, functions);
  // The server's clock: the engine's, and never the same from one call to the next.
  static const SqlFunction getdate[] = {{"tsql_getdate", 0, getdateFunction, false}};
  registerFunctions(db, getdate, clock);
  TsqlDateFunctions::install(db);
  RowRuleFunctions::install(db);
}

}  // namespace dt::db::embedded
