#include "db/odbc/OdbcParameters.h"

#include "db/odbc/OdbcDiagnostics.h"

#include <QDateTime>
#include <QMetaType>
#include <string>

namespace dt::db {

struct OdbcParameters::Buffer {
  SQLSMALLINT cType = SQL_C_WCHAR;
  SQLSMALLINT sqlType = SQL_WVARCHAR;
  SQLULEN columnSize = 1;
  SQLSMALLINT digits = 0;
  SQLLEN indicator = 0;
  std::u16string text;
  QByteArray bytes;
  SQLBIGINT integer = 0;
  double real = 0;
  unsigned char bit = 0;
  SQL_TIMESTAMP_STRUCT timestamp{};

  void* data() {
    switch (cType) {
      case SQL_C_SBIGINT:
        return &integer;
      case SQL_C_DOUBLE:
        return &real;
      case SQL_C_BIT:
        return &bit;
      case SQL_C_TYPE_TIMESTAMP:
        return &timestamp;
      case SQL_C_BINARY:
        return bytes.data();
      default:
        return text.data();
    }
  }
};

namespace {

// SQL Server's nvarchar takes up to 4000 characters; longer text goes as nvarchar(max).
constexpr SQLULEN kLongestWideText = 4000;

SQL_TIMESTAMP_STRUCT toTimestamp(const QDateTime& value) {
  const QDateTime local = value.toLocalTime();
  const QDate date = local.date();
  const QTime time = local.time();
  SQL_TIMESTAMP_STRUCT ts{};
  ts.year = SQLSMALLINT(date.year());
  ts.month = SQLUSMALLINT(date.month());
  ts.day = SQLUSMALLINT(date.day());
  ts.hour = SQLUSMALLINT(time.hour());
  ts.minute = SQLUSMALLINT(time.minute());
  ts.second = SQLUSMALLINT(time.second());
  ts.fraction = SQLUINTEGER(time.msec()) * 1000000u;
  return ts;
}

}  // namespace

OdbcParameters::OdbcParameters() = default;
OdbcParameters::~OdbcParameters() = default;

void OdbcParameters::bind(SQLHSTMT statement, const QVariantList& values) {
  m_buffers.clear();
  m_buffers.reserve(std::size_t(values.size()));
  for (qsizetype i = 0; i < values.size(); ++i) {
    bindOne(statement, SQLUSMALLINT(i + 1), values.at(i));
  }
}

void OdbcParameters::bindOne(SQLHSTMT statement, SQLUSMALLINT number, const QVariant& value) {
  auto buffer = std::make_unique<Buffer>();
  Buffer& b = *buffer;
  const int type = value.typeId();
  switch (type) {
    case QMetaType::Bool:
      b.cType = SQL_C_BIT;
      b.sqlType = SQL_BIT;
      b.bit = value.toBool() ? 1 : 0;
      break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
      b.cType = SQL_C_SBIGINT;
      b.sqlType = SQL_BIGINT;
      b.integer = value.toLongLong();
      break;
    case QMetaType::Double:
    case QMetaType::Float:
      b.cType = SQL_C_DOUBLE;
      b.sqlType = SQL_DOUBLE;
      b.real = value.toDouble();
      break;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
      b.cType = SQL_C_TYPE_TIMESTAMP;
      b.sqlType = SQL_TYPE_TIMESTAMP;
      b.columnSize = 23;  // yyyy-mm-dd hh:mm:ss.fff
      b.digits = 3;
      b.timestamp = toTimestamp(value.toDateTime());
      break;
    case QMetaType::QByteArray:
      b.cType = SQL_C_BINARY;
      b.sqlType = SQL_VARBINARY;
      b.bytes = value.toByteArray();
      b.columnSize = SQLULEN(qMax<qsizetype>(b.bytes.size(), 1));
      b.indicator = SQLLEN(b.bytes.size());
      break;
    default:
      b.text = value.toString().toStdU16String();
      b.columnSize = SQLULEN(qMax<std::size_t>(b.text.size(), 1));
      if (b.columnSize > kLongestWideText) b.sqlType = SQL_WLONGVARCHAR;
      b.indicator = SQLLEN(b.text.size() * sizeof(char16_t));
      break;
  }
  if (value.isNull()) b.indicator = SQL_NULL_DATA;
  const bool variable = b.cType == SQL_C_WCHAR || b.cType == SQL_C_BINARY;
  const SQLLEN bufferLength = variable ? b.indicator : 0;
  const SQLRETURN rc =
      SQLBindParameter(statement, number, SQL_PARAM_INPUT, b.cType, b.sqlType, b.columnSize,
                       b.digits, b.data(), qMax<SQLLEN>(bufferLength, 0), &b.indicator);
  OdbcDiagnostics::check(rc, SQL_HANDLE_STMT, statement, "SQLBindParameter");
  m_buffers.push_back(std::move(buffer));
}

}  // namespace dt::db
