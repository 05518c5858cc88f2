/*
 * Implements the SQLite functions that make stored values follow T-SQL column rules. A rule is a
 * short spec string: its first character picks the kind (v, n, c and C for text, d for date-time,
 * b for bit, i for integer, f for number), and for text the digits after it give the width.
 * applyRule checks one value against one spec and either raises an SQLite error or produces a
 * rewritten value. tsql_needfix runs it over value/spec pairs to report whether any value must
 * change, and tsql_fix returns the rewritten value. install registers these together with the
 * object id, object name and declared-type helpers.
 */
#include "db/embedded/RowRuleFunctions.h"

#include "db/DbError.h"
#include "db/embedded/ColumnType.h"
#include "db/embedded/DateTimeText.h"
#include "db/embedded/FunctionSupport.h"
#include "db/embedded/TsqlNumbers.h"

#include <QVariant>
#include <cmath>
#include <cstdlib>

namespace dt::db::embedded {

namespace {

const char kTruncated[] = "String or binary data would be truncated.";

// Counts in the column's units: UTF-16 code units for national types, byteLength's double-byte
// count otherwise.
int textLength(const QString& text, bool national) {
  return national ? static_cast<int>(text.size()) : RowRuleFunctions::byteLength(text);
}

// Only spaces are removed; tabs and other whitespace stay.
QString withoutTrailingBlanks(const QString& text) {
  int size = static_cast<int>(text.size());
  while (size > 0 && text.at(size - 1) == u' ') --size;
  return text.left(size);
}

// Length of UTF-8 text in the column's units (characters for national types, double-byte
// code page bytes otherwise), with and without trailing blanks; no allocation, since it
// runs for every text column of every row written.
void measure(const unsigned char* text, int size, bool national, int& all, int& trimmed) {
  all = 0;
  trimmed = 0;
  for (int i = 0; i < size; ++i) {
    const unsigned char c = text[i];
    // UTF-8 continuation bytes are skipped, so each character is counted once, at its lead byte.
    if ((c & 0xC0) == 0x80) continue;
    if (c < 0x80) {
      ++all;
    } else if (national) {
      // A lead byte of 0xF0 or above starts a four-byte sequence, which is a character needing two
      // UTF-16 units; 'a' followed by such a character counts 3.
      all += c >= 0xF0 ? 2 : 1;
    } else {
      // Outside national types every non-ASCII character counts 2, so 'é' (two UTF-8 bytes) counts
      // 2 and 'ab€' counts 4.
      all += 2;
    }
    // trimmed keeps the count up to the last non-blank character: 'ab  ' gives all 4 and trimmed
    // 2.
    if (c != ' ') trimmed = all;
  }
}

// varchar(n), nvarchar(n), char(n), nchar(n): the truncation error, blanks past the width
// dropped, char padded to it.
bool applyTextRule(sqlite3_context* ctx, sqlite3_value* value, const char* spec, bool& changed,
                   QVariant& fixed) {
  const char kind = spec[0];
  // The type is read before sqlite3_value_text, which can convert the value's stored form.
  const int type = sqlite3_value_type(value);
  // n and C count characters, and c and C are padded to their width; 'c5' is a padded,
  // non-national rule of width 5.
  const bool national = kind == 'n' || kind == 'C';
  const bool padded = kind == 'c' || kind == 'C';
  const int limit = std::atoi(spec + 1);
  int all = 0;
  int trimmed = 0;
  measure(sqlite3_value_text(value), sqlite3_value_bytes(value), national, all, trimmed);
  // Only the length without trailing blanks decides the error, so trailing spaces never raise
  // 8152; at width 3, 'abc  ' passes and is rewritten to 'abc'.
  if (trimmed > limit) {
    resultError(ctx, 8152, QString::fromLatin1(kTruncated));
    return false;
  }
  // Text that already fits, and that exactly fills the width for padded rules, is stored as is. A
  // number or other non-text value always takes the rewrite below and is stored as text.
  if (type == SQLITE_TEXT && all <= limit && (!padded || all == limit)) return true;
  const QString text = valueText(value);
  QString wanted = text;
  // Blanks past the width are dropped, as SQL Server does; char is padded to it.
  if (all > limit) wanted = withoutTrailingBlanks(text);
  if (padded) {
    // Padding is measured on the trimmed text with textLength: width 5 and 'ab' add three blanks,
    // giving 'ab   '.
    const int missing = limit - textLength(wanted, national);
    if (missing > 0) wanted += QString(missing, u' ');
  }
  changed = true;
  fixed = wanted;
  return true;
}

// bit: 0 or 1; other numbers become 1, 'true' and 'false' are read as SQL Server reads them.
bool applyBitRule(sqlite3_context* ctx, sqlite3_value* value, bool& changed, QVariant& fixed) {
  // Integers 0 and 1 are already valid and are kept unchanged.
  const int type = sqlite3_value_type(value);
  if (type == SQLITE_INTEGER &&
      (sqlite3_value_int64(value) == 0 || sqlite3_value_int64(value) == 1)) {
    return true;
  }
  double number = 0;
  const QString text = valueText(value).trimmed();
  // 'true' and 'false' are matched after trimming and without regard to case. Anything else must
  // read as a number, or error 245 quotes the trimmed text.
  if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
    number = 1;
  else if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0 &&
           !TsqlNumbers::toDouble(value, number)) {
    resultError(ctx, 245,
                QStringLiteral("Conversion failed when converting the varchar value "
                               "'%1' to data type bit.")
                    .arg(text));
    return false;
  }
  changed = true;
  // Any nonzero number becomes 1: 2.5 and -3 both store 1, and 0.0 stores 0.
  fixed = QVariant(qlonglong(number != 0 ? 1 : 0));
  return true;
}

// Applies the rule `spec` to `value`. Returns false after raising an error; sets `changed`
// and fills `fixed` when the stored value must be rewritten.
bool applyRule(sqlite3_context* ctx, sqlite3_value* value, const char* spec, bool& changed,
               QVariant& fixed) {
  changed = false;
  const int type = sqlite3_value_type(value);
  // NULL, and a missing or empty spec, pass unchanged.
  if (type == SQLITE_NULL || !spec || !*spec) return true;
  const char kind = spec[0];
  if (kind == 'v' || kind == 'n' || kind == 'c' || kind == 'C') {
    return applyTextRule(ctx, value, spec, changed, fixed);
  }
  if (kind == 'd') {
    // Text of exactly 23 bytes that is already canonical passes without parsing; every other value
    // under this rule is parsed and formatted again.
    if (type == SQLITE_TEXT && sqlite3_value_bytes(value) == 23) {
      const auto* raw = reinterpret_cast<const char*>(sqlite3_value_text(value));
      if (DateTimeText::isCanonical(raw, 23)) return true;
    }
    auto when = valueDateTime(value);
    if (type == SQLITE_INTEGER) {
      // A date written as 'yyyyMMdd' reaches the column as a number through its affinity.
      const qint64 digits = sqlite3_value_int64(value);
      // 20240131 splits into 2024, 1 and 31. A number outside 17530101..99991231, or one naming no
      // real day, keeps whatever valueDateTime read.
      const QDate date(int(digits / 10000), int(digits / 100 % 100), int(digits % 100));
      if (digits >= 17530101 && digits <= 99991231 && date.isValid())
        when = QDateTime(date, QTime(0, 0));
    }
    if (!when) {
      resultError(ctx, 241,
                  QStringLiteral("Conversion failed when converting date and/or time from "
                                 "character string."));
      return false;
    }
    changed = true;
    fixed = DateTimeText::format(*when);
    return true;
  }
  if (kind == 'b') return applyBitRule(ctx, value, changed, fixed);
  if (kind == 'i') {
    // Under the integer rule, integers pass, reals are truncated toward zero (-2.7 stores -2), and
    // text or blob values raise error 245.
    if (type == SQLITE_INTEGER) return true;
    if (type == SQLITE_FLOAT) {
      changed = true;
      fixed = QVariant(qlonglong(std::trunc(sqlite3_value_double(value))));
      return true;
    }
    resultError(ctx, 245,
                QStringLiteral("Conversion failed when converting the varchar value "
                               "'%1' to data type int.")
                    .arg(valueText(value)));
    return false;
  }
  // Under the number rule only text is converted, to a double; integers, reals and blobs pass
  // unchanged, and unreadable text raises 8114.
  if (kind == 'f' && type == SQLITE_TEXT) {
    double number = 0;
    if (!TsqlNumbers::toDouble(value, number)) {
      resultError(ctx, 8114, QStringLiteral("Error converting data type varchar to numeric."));
      return false;
    }
    changed = true;
    fixed = number;
  }
  return true;
}

// tsql_needfix(v1, spec1, v2, spec2, ...): checks every value and tells whether one of them
// must be rewritten.
void needfixFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  bool any = false;
  // Arguments come as value/spec pairs, and an odd trailing argument is ignored. The first failing
  // rule ends the call with its error already set and no result.
  for (int i = 0; i + 1 < argc; i += 2) {
    bool changed = false;
    QVariant fixed;
    const auto* spec = reinterpret_cast<const char*>(sqlite3_value_text(argv[i + 1]));
    if (!applyRule(ctx, argv[i], spec, changed, fixed)) return;
    any = any || changed;
  }
  sqlite3_result_int(ctx, any ? 1 : 0);
}

void fixFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  bool changed = false;
  QVariant fixed;
  const auto* spec = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
  if (!applyRule(ctx, argv[0], spec, changed, fixed)) return;
  // An unchanged value is returned as it came, keeping its SQLite type.
  if (!changed) return sqlite3_result_value(ctx, argv[0]);
  // LongLong comes from the bit and integer rules and Double from the number rule; text and
  // date-time results are strings and leave as text.
  switch (fixed.typeId()) {
    case QMetaType::LongLong:
      return sqlite3_result_int64(ctx, fixed.toLongLong());
    case QMetaType::Double:
      return sqlite3_result_double(ctx, fixed.toDouble());
    default:
      resultText(ctx, fixed.toString());
  }
}

void objidFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  // The id is the objectId hash of the text exactly as given, so a schema prefix changes it.
  sqlite3_result_int64(ctx, RowRuleFunctions::objectId(valueText(argv[0])));
}

// object_id('dbo.[name]') names the table "name".
void objnameFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  QString name = valueText(argv[0]).trimmed();
  // Cuts at the last dot, then strips one enclosing pair of brackets: 'db.dbo.Orders' gives
  // 'Orders', and 'x' stays 'x'.
  const int dot = static_cast<int>(name.lastIndexOf(u'.'));
  if (dot >= 0) name = name.mid(dot + 1);
  if (name.startsWith(u'[') && name.endsWith(u']')) name = name.mid(1, name.size() - 2);
  resultText(ctx, name);
}

// tsql_typeinfo(declared type, 'prec' | 'length' | 'scale' | 'identity')
void typeinfoFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const ColumnType type = ColumnType::parse(valueText(argv[0]));
  const QString what = valueText(argv[1]);
  // Any second argument other than 'prec', 'length' or 'scale' returns the identity flag as 1 or
  // 0.
  if (what == QLatin1String("prec")) return sqlite3_result_int(ctx, type.prec());
  if (what == QLatin1String("length")) return sqlite3_result_int(ctx, type.byteLength());
  if (what == QLatin1String("scale")) return sqlite3_result_int(ctx, type.scale);
  sqlite3_result_int(ctx, type.identity ? 1 : 0);
}

}  // namespace

int RowRuleFunctions::byteLength(const QString& text) {
  int bytes = 0;
  // Counts UTF-16 units, 1 for ASCII and 2 for anything else: 'héllo' is 6, and a character
  // outside the basic plane (two units) is 4.
  for (const QChar c : text) bytes += c.unicode() < 0x80 ? 1 : 2;
  return bytes;
}

qint64 RowRuleFunctions::objectId(const QString& name) {
  // A multiply-xor hash over the lower-cased UTF-8 bytes, so ids ignore case and 'Orders' and
  // 'ORDERS' share one id.
  quint32 hash = 2166136261u;
  for (const char byte : name.toLower().toUtf8()) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 16777619u;
  }
  // Masking to 31 bits keeps the id non-negative, and 0 is mapped to 1, so every id is at least 1.
  const qint64 id = hash & 0x7fffffff;
  return id == 0 ? 1 : id;
}

void RowRuleFunctions::install(sqlite3* db) {
  // Arity -1 lets tsql_needfix take any number of arguments; each of the others takes exactly the
  // count given.
  static const SqlFunction functions[] = {{"tsql_needfix", -1, needfixFunction},
                                          {"tsql_fix", 2, fixFunction},
                                          {"tsql_objid", 1, objidFunction},
                                          {"tsql_objname", 1, objnameFunction},
                                          {"tsql_typeinfo", 2, typeinfoFunction}};
  registerFunctions(db, functions);
}

}  // namespace dt::db::embedded
