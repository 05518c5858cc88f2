#pragma once

#include <sqlite3.h>

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <span>

namespace dt::db::embedded {

// Errors raised inside SQL functions carry SQL Server's error number in front of the text;
// ErrorMapper takes it off again.
inline void resultError(sqlite3_context* ctx, int code, const QString& message) {
  const QByteArray text = "[dt:" + QByteArray::number(code) + "]" + message.toUtf8();
  sqlite3_result_error(ctx, text.constData(), static_cast<int>(text.size()));
}

inline QString valueText(sqlite3_value* value) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
  return QString::fromUtf8(text, sqlite3_value_bytes(value));
}

inline void resultText(sqlite3_context* ctx, const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  sqlite3_result_text(ctx, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

inline void resultText(sqlite3_context* ctx, const QByteArray& utf8) {
  sqlite3_result_text(ctx, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

// A value as a date-time the way SQL Server converts it: stored text, other date texts, or
// a number of days since 1900-01-01.
std::optional<QDateTime> valueDateTime(sqlite3_value* value);

// The text of a value for SQL Server's conversion messages.
QString valueForMessage(sqlite3_value* value);

// One SQL function the translated statements call.
struct SqlFunction {
  const char* name;
  int args;  // -1: any number
  void (*function)(sqlite3_context*, int, sqlite3_value**);
  bool deterministic = true;  // the same arguments always give the same result
};

// Registers each of `functions` on `db`, with `userData` for sqlite3_user_data. Throws
// DbError naming the first one SQLite refuses.
void registerFunctions(sqlite3* db, std::span<const SqlFunction> functions,
                       void* userData = nullptr);

}  // namespace dt::db::embedded
