#include "db/odbc/OdbcResultReader.h"

#include "db/odbc/OdbcDiagnostics.h"
#include "db/odbc/OdbcText.h"

#include <QDateTime>
#include <iterator>

namespace dt::db {

namespace {

// SQL Server's own types as FreeTDS and Microsoft's driver report them.
constexpr SQLSMALLINT kSsTime2 = -154;
constexpr SQLSMALLINT kSsTimestampOffset = -155;

}  // namespace

OdbcResultReader::OdbcResultReader(SQLHSTMT statement) : m_statement(statement) {}

void OdbcResultReader::check(SQLRETURN rc, const char* call) const {
  OdbcDiagnostics::check(rc, SQL_HANDLE_STMT, m_statement, call);
}

OdbcResultReader::Kind OdbcResultReader::kindOf(SQLSMALLINT sqlType) {
  switch (sqlType) {
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
      return Kind::Integer;
    case SQL_DECIMAL:
    case SQL_NUMERIC:
    case SQL_FLOAT:
    case SQL_REAL:
    case SQL_DOUBLE:
      return Kind::Real;
    case SQL_BIT:
      return Kind::Bit;
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TYPE_TIMESTAMP:
    case SQL_DATE:
    case SQL_TIME:
    case SQL_TIMESTAMP:
    case kSsTime2:
    case kSsTimestampOffset:
      return Kind::DateTime;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
      return Kind::Binary;
    default:
      return Kind::Text;
  }
}

void OdbcResultReader::describe(SQLSMALLINT columnCount, ResultSet& result) {
  m_kinds.clear();
  for (SQLUSMALLINT column = 1; column <= columnCount; ++column) {
    OdbcChar name[512];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT sqlType = 0;
    SQLULEN size = 0;
    SQLSMALLINT digits = 0;
    SQLSMALLINT nullable = 0;
    check(DT_ODBC_FN(SQLDescribeCol)(m_statement, column, name, SQLSMALLINT(std::size(name)),
                                     &nameLength, &sqlType, &size, &digits, &nullable),
          "SQLDescribeCol");
    const qsizetype usable = qMin<qsizetype>(nameLength, qsizetype(std::size(name)) - 1);
    result.columns << OdbcText::toQString(name, usable);
    m_kinds.push_back(kindOf(sqlType));
  }
}

void OdbcResultReader::fetchRows(ResultSet& result,
                                 const std::function<void(QVariantList&&)>& take) {
  SQLSMALLINT columnCount = 0;
  check(SQLNumResultCols(m_statement, &columnCount), "SQLNumResultCols");
  describe(columnCount, result);
  for (;;) {
    const SQLRETURN rc = SQLFetch(m_statement);
    if (rc == SQL_NO_DATA) break;
    check(rc, "SQLFetch");
    QVariantList row;
    row.reserve(columnCount);
    for (SQLUSMALLINT column = 1; column <= columnCount; ++column) {
      row.append(value(column, m_kinds[column - 1]));
    }
    take(std::move(row));
  }
}

ResultSet OdbcResultReader::read() {
  ResultSet result;
  fetchRows(result, [&result](QVariantList&& row) { result.rows.push_back(std::move(row)); });
  return result;
}

void OdbcResultReader::readEachRow(const RowSink& sink) {
  ResultSet columnsOnly;
  fetchRows(columnsOnly, [&sink](QVariantList&& row) { sink(row); });
}

QVariant OdbcResultReader::value(SQLUSMALLINT column, Kind kind) {
  switch (kind) {
    case Kind::Integer:
      return integerValue(column);
    case Kind::Real:
      return realValue(column);
    case Kind::Bit:
      return bitValue(column);
    case Kind::DateTime:
      return dateTimeValue(column);
    case Kind::Binary:
      return binaryValue(column);
    case Kind::Text:
      break;
  }
  return textValue(column);
}

QVariant OdbcResultReader::integerValue(SQLUSMALLINT column) {
  SQLBIGINT number = 0;
  SQLLEN indicator = 0;
  check(SQLGetData(m_statement, column, SQL_C_SBIGINT, &number, sizeof number, &indicator),
        "SQLGetData");
  if (indicator == SQL_NULL_DATA) return {};
  return QVariant(qlonglong(number));
}

QVariant OdbcResultReader::realValue(SQLUSMALLINT column) {
  double number = 0;
  SQLLEN indicator = 0;
  check(SQLGetData(m_statement, column, SQL_C_DOUBLE, &number, sizeof number, &indicator),
        "SQLGetData");
  if (indicator == SQL_NULL_DATA) return {};
  return QVariant(number);
}

QVariant OdbcResultReader::bitValue(SQLUSMALLINT column) {
  unsigned char bit = 0;
  SQLLEN indicator = 0;
  check(SQLGetData(m_statement, column, SQL_C_BIT, &bit, sizeof bit, &indicator), "SQLGetData");
  if (indicator == SQL_NULL_DATA) return {};
  return QVariant(bit != 0);
}

QVariant OdbcResultReader::dateTimeValue(SQLUSMALLINT column) {
  SQL_TIMESTAMP_STRUCT ts{};
  SQLLEN indicator = 0;
  check(SQLGetData(m_statement, column, SQL_C_TYPE_TIMESTAMP, &ts, sizeof ts, &indicator),
        "SQLGetData");
  if (indicator == SQL_NULL_DATA) return {};
  // A time of day alone comes without a date; SQL Server counts such times from 1900-01-01.
  const QDate date = ts.year == 0 ? QDate(1900, 1, 1) : QDate(ts.year, ts.month, ts.day);
  const QTime time(ts.hour, ts.minute, ts.second, int(ts.fraction / 1000000u));
  return QVariant(QDateTime(date, time));
}

QVariant OdbcResultReader::binaryValue(SQLUSMALLINT column) {
  QByteArray data;
  char chunk[8192];
  for (;;) {
    SQLLEN indicator = 0;
    const SQLRETURN rc =
        SQLGetData(m_statement, column, SQL_C_BINARY, chunk, sizeof chunk, &indicator);
    if (rc == SQL_NO_DATA) break;
    check(rc, "SQLGetData");
    if (indicator == SQL_NULL_DATA) return {};
    const bool more = indicator == SQL_NO_TOTAL || indicator > SQLLEN(sizeof chunk);
    data.append(chunk, more ? qsizetype(sizeof chunk) : qsizetype(indicator));
    if (!more) break;
  }
  return QVariant(data);
}

QVariant OdbcResultReader::textValue(SQLUSMALLINT column) {
  QString text = QStringLiteral("");  // empty, not null: NULL is the null QVariant
  SQLWCHAR chunk[4096];
  // Each part ends with a terminating zero that SQLGetData counts out of the buffer.
  const SQLLEN room = SQLLEN(sizeof chunk) - SQLLEN(sizeof(SQLWCHAR));
  for (;;) {
    SQLLEN indicator = 0;
    const SQLRETURN rc =
        SQLGetData(m_statement, column, SQL_C_WCHAR, chunk, sizeof chunk, &indicator);
    if (rc == SQL_NO_DATA) break;
    check(rc, "SQLGetData");
    if (indicator == SQL_NULL_DATA) return {};
    const bool more = indicator == SQL_NO_TOTAL || indicator > room;
    const SQLLEN bytes = more ? room : indicator;
    text.append(QString::fromUtf16(reinterpret_cast<const char16_t*>(chunk),
                                   qsizetype(bytes / SQLLEN(sizeof(SQLWCHAR)))));
    if (!more) break;
  }
  return QVariant(text);
}

}  // namespace dt::db
