#include "db/odbc/OdbcDiagnostics.h"

#include "db/DbError.h"
#include "db/odbc/OdbcText.h"

#include <QStringList>
#include <iterator>

namespace dt::db {

OdbcDiagnostics OdbcDiagnostics::read(SQLSMALLINT handleType, SQLHANDLE handle) {
  OdbcDiagnostics result;
  if (handle == SQL_NULL_HANDLE) return result;
  QStringList messages;
  for (SQLSMALLINT record = 1;; ++record) {
    OdbcChar state[6] = {};
    SQLINTEGER native = 0;
    OdbcChar text[2048];
    SQLSMALLINT length = 0;
    const SQLRETURN rc = DT_ODBC_FN(SQLGetDiagRec)(handleType, handle, record, state, &native, text,
                                                   SQLSMALLINT(std::size(text)), &length);
    if (!SQL_SUCCEEDED(rc)) break;
    const qsizetype usable = qMin<qsizetype>(length, qsizetype(std::size(text)) - 1);
    const QString message = OdbcText::toQString(text, usable).trimmed();
    if (record == 1) {
      result.nativeCode = int(native);
      result.sqlState = OdbcText::toQString(state, 5);
    }
    if (!message.isEmpty() && !messages.contains(message)) messages << message;
  }
  result.message = messages.join(QStringLiteral("; "));
  return result;
}

void OdbcDiagnostics::check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle,
                            const char* call) {
  if (SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA) return;
  OdbcDiagnostics diag = read(handleType, handle);
  if (diag.message.isEmpty()) {
    diag.message =
        QStringLiteral("ODBC %1 failed (return code %2)").arg(QLatin1String(call)).arg(int(rc));
  }
  throw DbError(diag.message, diag.nativeCode, diag.sqlState);
}

}  // namespace dt::db
