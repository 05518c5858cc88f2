/*
 * Reads a column's declared T-SQL type text into a ColumnType, then derives from it the numbers
 * syscolumns shows and the rule code the row triggers use. parse tokenizes the text and takes the
 * first name as the base. It looks up the base's family in a fixed table, then reads an optional
 * parenthesised length, precision and scale and an optional IDENTITY(seed, increment). prec,
 * byteLength and ruleSpec switch on the family and base that parse filled in.
 */
#include "db/embedded/ColumnType.h"

#include "db/embedded/TsqlTokenizer.h"

#include <QHash>

namespace dt::db::embedded {

namespace {

// The lookup is exact and case-sensitive, so callers pass the base already lower-cased; any name
// not in the table falls to Other.
ColumnType::Family familyOf(const QString& base) {
  static const QHash<QString, ColumnType::Family> families = {
      {QStringLiteral("int"), ColumnType::Family::Integer},
      {QStringLiteral("integer"), ColumnType::Family::Integer},
      {QStringLiteral("bigint"), ColumnType::Family::Integer},
      {QStringLiteral("smallint"), ColumnType::Family::Integer},
      {QStringLiteral("tinyint"), ColumnType::Family::Integer},
      {QStringLiteral("bit"), ColumnType::Family::Bit},
      {QStringLiteral("decimal"), ColumnType::Family::Decimal},
      {QStringLiteral("numeric"), ColumnType::Family::Decimal},
      {QStringLiteral("money"), ColumnType::Family::Decimal},
      {QStringLiteral("smallmoney"), ColumnType::Family::Decimal},
      {QStringLiteral("float"), ColumnType::Family::Float},
      {QStringLiteral("real"), ColumnType::Family::Float},
      {QStringLiteral("double"), ColumnType::Family::Float},
      {QStringLiteral("char"), ColumnType::Family::Text},
      {QStringLiteral("nchar"), ColumnType::Family::Text},
      {QStringLiteral("varchar"), ColumnType::Family::Text},
      {QStringLiteral("nvarchar"), ColumnType::Family::Text},
      {QStringLiteral("text"), ColumnType::Family::Text},
      {QStringLiteral("ntext"), ColumnType::Family::Text},
      {QStringLiteral("datetime"), ColumnType::Family::DateTime},
      {QStringLiteral("smalldatetime"), ColumnType::Family::DateTime},
      {QStringLiteral("datetime2"), ColumnType::Family::DateTime},
      {QStringLiteral("date"), ColumnType::Family::DateTime},
  };
  return families.value(base, ColumnType::Family::Other);
}

}  // namespace

bool ColumnType::isTypeName(const QString& name) {
  // Lower-cases before the lookup, so "VarChar" counts, while a text with arguments such as
  // "varchar(10)" does not.
  return familyOf(name.toLower()) != Family::Other;
}

ColumnType ColumnType::parse(const QString& declared) {
  ColumnType type;
  std::vector<Token> tokens;
  try {
    tokens = TsqlTokenizer::tokenize(declared);
  } catch (...) {
    return type;
  }
  size_t i = 0;
  // Only a leading name becomes the base; if the text starts with anything else, the base stays
  // empty and the family is Other.
  if (i < tokens.size() && tokens[i].isName()) type.base = tokens[i++].text.toLower();
  type.family = familyOf(type.base);
  // Needs both the n prefix and the Text family, so numeric is not national.
  type.national = type.base.startsWith(u'n') && type.family == Family::Text;
  type.fixed = type.base == QLatin1String("char") || type.base == QLatin1String("nchar");
  // For "decimal(12,4)", length and precision take 12 and the comma lets scale read 4; the loop
  // then skips to ')'. "varchar(max)" has no number, so length stays -1.
  if (i < tokens.size() && tokens[i].isSymbol("(")) {
    ++i;
    if (i < tokens.size() && tokens[i].kind == TokenKind::Number) {
      type.length = tokens[i].text.toInt();
      type.precision = type.length;
      ++i;
      if (i + 1 < tokens.size() && tokens[i].isSymbol(",")) type.scale = tokens[i + 1].text.toInt();
    }
    while (i < tokens.size() && !tokens[i].isSymbol(")")) ++i;
    // Steps past ')'. If none was found, i ends one past the end, and the size checks below still
    // hold.
    ++i;
  } else if (type.fixed) {
    type.length = 1;  // char without a length is char(1)
  }
  // Length is kept only for text types; for decimal(12,4) the 12 survives only in precision.
  if (type.family != Family::Text) type.length = -1;
  if (i < tokens.size() && tokens[i].is("identity")) {
    type.identity = true;
    // Reads IDENTITY(seed, increment) by position: tokens i+2 and i+4 are the two numbers around
    // the comma. Without the parenthesis, seed and increment keep 1; a zero increment becomes 1.
    if (i + 4 < tokens.size() && tokens[i + 1].isSymbol("(")) {
      type.seed = tokens[i + 2].text.toLongLong();
      type.increment = tokens[i + 4].text.toLongLong();
      if (type.increment == 0) type.increment = 1;
    }
  }
  return type;
}

// Text gives the character length, -1 for max or none. money gives 19 and smallmoney 10. A decimal
// without a precision gives 18. The other families map to fixed digit counts by base name.
int ColumnType::prec() const {
  switch (family) {
    case Family::Text:
      return length;
    case Family::Integer:
      if (base == QLatin1String("bigint")) return 19;
      if (base == QLatin1String("smallint")) return 5;
      if (base == QLatin1String("tinyint")) return 3;
      return 10;
    case Family::Bit:
      return 1;
    case Family::Decimal:
      if (base.endsWith(QLatin1String("money"))) return base == QLatin1String("money") ? 19 : 10;
      return precision > 0 ? precision : 18;
    case Family::Float:
      return base == QLatin1String("real") ? 24 : 53;
    case Family::DateTime:
      return base == QLatin1String("date") ? 10 : 23;
    case Family::Other:
      break;
  }
  return 0;
}

int ColumnType::byteLength() const {
  switch (family) {
    case Family::Text:
      // National text counts two bytes per character: nvarchar(10) gives 20, varchar(10) gives 10.
      return length < 0 ? -1 : (national ? 2 * length : length);
    case Family::Integer:
      if (base == QLatin1String("bigint")) return 8;
      if (base == QLatin1String("smallint")) return 2;
      if (base == QLatin1String("tinyint")) return 1;
      return 4;
    case Family::Bit:
      return 1;
    case Family::Decimal:
      return 9;
    case Family::Float:
      return base == QLatin1String("real") ? 4 : 8;
    case Family::DateTime:
      return 8;
    case Family::Other:
      break;
  }
  return 0;
}

QString ColumnType::ruleSpec() const {
  switch (family) {
    case Family::Text:
      if (length < 0) return {};
      // fixed picks C or c and national picks C or n, non-national varying gives v, followed by
      // the length: nchar(5) gives "C5", varchar(10) gives "v10". Text without a length has no
      // rule.
      return QString(fixed ? (national ? u'C' : u'c') : (national ? u'n' : u'v')) +
             QString::number(length);
    case Family::DateTime:
      return QStringLiteral("d");
    case Family::Bit:
      return QStringLiteral("b");
    case Family::Integer:
      // Identity integers get no rule; other integers get "i".
      return identity ? QString() : QStringLiteral("i");
    case Family::Decimal:
    case Family::Float:
      return QStringLiteral("f");
    case Family::Other:
      break;
  }
  return {};
}

}  // namespace dt::db::embedded
