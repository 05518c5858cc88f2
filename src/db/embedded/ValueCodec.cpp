#include "db/embedded/ValueCodec.h"

#include "db/embedded/ColumnType.h"
#include "db/embedded/DateTimeText.h"
#include "db/embedded/FunctionSupport.h"

#include <QDateTime>
#include <cmath>

namespace dt::db::embedded {

namespace {

void bindText(sqlite3_stmt* stmt, int index, const QByteArray& utf8) {
  sqlite3_bind_text(stmt, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

QString columnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return QString::fromUtf8(text, sqlite3_column_bytes(stmt, column));
}

QVariant readDateTime(sqlite3_stmt* stmt, int column) {
  if (sqlite3_column_type(stmt, column) == SQLITE_TEXT) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    if (auto when = DateTimeText::parseCanonical(text, sqlite3_column_bytes(stmt, column))) {
      return *when;
    }
  }
  if (auto when = valueDateTime(sqlite3_column_value(stmt, column))) {
    return QDateTime(when->date(), when->time());
  }
  return columnText(stmt, column);
}

}  // namespace

ValueCodec::Kind ValueCodec::kindOf(const char* declaredType) {
  if (!declaredType) return Kind::Auto;
  switch (ColumnType::parse(QString::fromUtf8(declaredType)).family) {
    case ColumnType::Family::Integer:
      return Kind::Integer;
    case ColumnType::Family::Bit:
      return Kind::Bool;
    case ColumnType::Family::Decimal:
    case ColumnType::Family::Float:
      return Kind::Double;
    case ColumnType::Family::Text:
      return Kind::Text;
    case ColumnType::Family::DateTime:
      return Kind::DateTime;
    case ColumnType::Family::Other:
      break;
  }
  return Kind::Auto;
}

void ValueCodec::bind(sqlite3_stmt* stmt, int index, const QVariant& value) {
  if (!value.isValid() || value.isNull()) {
    sqlite3_bind_null(stmt, index);
    return;
  }
  switch (value.typeId()) {
    case QMetaType::Bool:
      sqlite3_bind_int(stmt, index, value.toBool() ? 1 : 0);
      return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
      sqlite3_bind_int64(stmt, index, value.toLongLong());
      return;
    case QMetaType::Double:
    case QMetaType::Float:
      sqlite3_bind_double(stmt, index, value.toDouble());
      return;
    case QMetaType::QDateTime: {
      const QDateTime when = value.toDateTime();
      if (!when.isValid()) return static_cast<void>(sqlite3_bind_null(stmt, index));
      bindText(stmt, index, DateTimeText::formatUtf8(when.toLocalTime()));
      return;
    }
    case QMetaType::QDate:
      bindText(stmt, index, DateTimeText::formatUtf8(QDateTime(value.toDate(), QTime(0, 0))));
      return;
    case QMetaType::QTime:
      bindText(stmt, index, DateTimeText::formatUtf8(QDateTime(QDate(1900, 1, 1), value.toTime())));
      return;
    case QMetaType::QByteArray: {
      const QByteArray bytes = value.toByteArray();
      sqlite3_bind_blob(stmt, index, bytes.constData(), static_cast<int>(bytes.size()),
                        SQLITE_TRANSIENT);
      return;
    }
    default:
      bindText(stmt, index, value.toString().toUtf8());
  }
}

QVariant ValueCodec::read(sqlite3_stmt* stmt, int column, Kind kind) {
  const int type = sqlite3_column_type(stmt, column);
  if (type == SQLITE_NULL) return QVariant();
  switch (kind) {
    case Kind::DateTime:
      return readDateTime(stmt, column);
    case Kind::Bool:
      if (type == SQLITE_TEXT) {
        const QString text = columnText(stmt, column).trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
      }
      return sqlite3_column_double(stmt, column) != 0;
    case Kind::Integer:
      if (type == SQLITE_INTEGER) return qlonglong(sqlite3_column_int64(stmt, column));
      if (type == SQLITE_FLOAT) return qlonglong(std::trunc(sqlite3_column_double(stmt, column)));
      return columnText(stmt, column);
    case Kind::Double:
      if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        return sqlite3_column_double(stmt, column);
      return columnText(stmt, column);
    case Kind::Text:
      if (type == SQLITE_FLOAT)
        return QString::number(sqlite3_column_double(stmt, column), 'g', 15);
      return columnText(stmt, column);
    case Kind::Auto:
      break;
  }
  switch (type) {
    case SQLITE_INTEGER:
      return qlonglong(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT:
      return sqlite3_column_double(stmt, column);
    case SQLITE_BLOB:
      return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, column)),
                        sqlite3_column_bytes(stmt, column));
    default: {
      // An expression without a declared type: a value in the stored date-time form is one.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
      const int size = sqlite3_column_bytes(stmt, column);
      if (auto when = DateTimeText::parseCanonical(text, size)) return *when;
      return QString::fromUtf8(text, size);
    }
  }
}

}  // namespace dt::db::embedded
