#include "db/embedded/RowRuleFunctions.h"

#include "db/DbError.h"
#include "db/embedded/ColumnType.h"
#include "db/embedded/DateTimeText.h"
#include "db/embedded/FunctionSupport.h"
#include "db/embedded/TsqlNumbers.h"

#include <QVariant>
#include <cmath>

namespace dt::db::embedded {

namespace {

const char kTruncated[] = "String or binary data would be truncated.";

int textLength(const QString& text, bool national) {
  return national ? static_cast<int>(text.size()) : RowRuleFunctions::byteLength(text);
}

QString withoutTrailingBlanks(const QString& text) {
  int size = static_cast<int>(text.size());
  while (size > 0 && text.at(size - 1) == u' ') --size;
  return text.left(size);
}

// Applies the rule `spec` to `value`. Returns false after raising an error; sets `changed`
// and fills `fixed` when the stored value must be rewritten.
bool applyRule(sqlite3_context* ctx, sqlite3_value* value, const QString& spec, bool& changed,
               QVariant& fixed) {
  changed = false;
  const int type = sqlite3_value_type(value);
  if (type == SQLITE_NULL || spec.isEmpty()) return true;
  const QChar kind = spec.at(0);
  if (kind == u'v' || kind == u'n' || kind == u'c' || kind == u'C') {
    const bool national = kind == u'n' || kind == u'C';
    const bool padded = kind == u'c' || kind == u'C';
    const int limit = spec.mid(1).toInt();
    const QString text = valueText(value);
    const QString core = withoutTrailingBlanks(text);
    if (textLength(core, national) > limit) {
      resultError(ctx, 8152, QString::fromLatin1(kTruncated));
      return false;
    }
    QString wanted = text;
    // Blanks past the width are dropped, as SQL Server does; char is padded to it.
    if (textLength(wanted, national) > limit) wanted = core;
    if (padded) {
      const int missing = limit - textLength(wanted, national);
      if (missing > 0) wanted += QString(missing, u' ');
    }
    changed = type != SQLITE_TEXT || wanted != text;
    fixed = wanted;
    return true;
  }
  if (kind == u'd') {
    if (type == SQLITE_TEXT && sqlite3_value_bytes(value) == 23) {
      const auto* raw = reinterpret_cast<const char*>(sqlite3_value_text(value));
      if (DateTimeText::parseCanonical(raw, 23)) return true;
    }
    const auto when = valueDateTime(value);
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
  if (kind == u'b') {
    if (type == SQLITE_INTEGER &&
        (sqlite3_value_int64(value) == 0 || sqlite3_value_int64(value) == 1)) {
      return true;
    }
    double number = 0;
    const QString text = valueText(value).trimmed();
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
    fixed = QVariant(qlonglong(number != 0 ? 1 : 0));
    return true;
  }
  if (kind == u'i') {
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
  if (kind == u'f' && type == SQLITE_TEXT) {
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
  for (int i = 0; i + 1 < argc; i += 2) {
    bool changed = false;
    QVariant fixed;
    if (!applyRule(ctx, argv[i], valueText(argv[i + 1]), changed, fixed)) return;
    any = any || changed;
  }
  sqlite3_result_int(ctx, any ? 1 : 0);
}

void fixFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  bool changed = false;
  QVariant fixed;
  if (!applyRule(ctx, argv[0], valueText(argv[1]), changed, fixed)) return;
  if (!changed) return sqlite3_result_value(ctx, argv[0]);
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
  sqlite3_result_int64(ctx, RowRuleFunctions::objectId(valueText(argv[0])));
}

// object_id('dbo.[name]') names the table "name".
void objnameFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  QString name = valueText(argv[0]).trimmed();
  const int dot = static_cast<int>(name.lastIndexOf(u'.'));
  if (dot >= 0) name = name.mid(dot + 1);
  if (name.startsWith(u'[') && name.endsWith(u']')) name = name.mid(1, name.size() - 2);
  resultText(ctx, name);
}

// tsql_typeinfo(declared type, 'prec' | 'length' | 'scale' | 'identity')
void typeinfoFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  const ColumnType type = ColumnType::parse(valueText(argv[0]));
  const QString what = valueText(argv[1]);
  if (what == QLatin1String("prec")) return sqlite3_result_int(ctx, type.prec());
  if (what == QLatin1String("length")) return sqlite3_result_int(ctx, type.byteLength());
  if (what == QLatin1String("scale")) return sqlite3_result_int(ctx, type.scale);
  sqlite3_result_int(ctx, type.identity ? 1 : 0);
}

}  // namespace

int RowRuleFunctions::byteLength(const QString& text) {
  int bytes = 0;
  for (const QChar c : text) bytes += c.unicode() < 0x80 ? 1 : 2;
  return bytes;
}

qint64 RowRuleFunctions::objectId(const QString& name) {
  quint32 hash = 2166136261u;
  for (const char byte : name.toLower().toUtf8()) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 16777619u;
  }
  const qint64 id = hash & 0x7fffffff;
  return id == 0 ? 1 : id;
}

void RowRuleFunctions::install(sqlite3* db) {
  struct Spec {
    const char* name;
    int args;
    void (*function)(sqlite3_context*, int, sqlite3_value**);
  };
  static const Spec specs[] = {{"tsql_needfix", -1, needfixFunction},
                               {"tsql_fix", 2, fixFunction},
                               {"tsql_objid", 1, objidFunction},
                               {"tsql_objname", 1, objnameFunction},
                               {"tsql_typeinfo", 2, typeinfoFunction}};
  for (const Spec& spec : specs) {
    if (sqlite3_create_function_v2(db, spec.name, spec.args,
                                   SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                   spec.function, nullptr, nullptr, nullptr) != SQLITE_OK) {
      throw DbError(
          QStringLiteral("Cannot register the function %1").arg(QLatin1String(spec.name)));
    }
  }
}

}  // namespace dt::db::embedded
