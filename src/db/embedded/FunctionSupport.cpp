#include "db/embedded/FunctionSupport.h"

#include "db/DbError.h"
#include "db/embedded/DateTimeText.h"

#include <cmath>

namespace dt::db::embedded {

std::optional<QDateTime> valueDateTime(sqlite3_value* value) {
  switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
      const double days = sqlite3_value_double(value);
      const QDateTime base(QDate(1900, 1, 1), QTime(0, 0));
      return base.addMSecs(static_cast<qint64>(std::llround(days * 86400000.0)));
    }
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
      const int size = sqlite3_value_bytes(value);
      if (auto canonical = DateTimeText::parseCanonical(text, size)) return canonical;
      return DateTimeText::parse(QString::fromUtf8(text, size));
    }
    default:
      return std::nullopt;
  }
}

QString valueForMessage(sqlite3_value* value) { return valueText(value); }

void registerFunctions(sqlite3* db, std::span<const SqlFunction> functions, void* userData) {
  for (const SqlFunction& f : functions) {
    const int flags = SQLITE_UTF8 | SQLITE_INNOCUOUS | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
    if (sqlite3_create_function_v2(db, f.name, f.args, flags, userData, f.function, nullptr,
                                   nullptr, nullptr) != SQLITE_OK) {
      throw DbError(QStringLiteral("Cannot register the function %1: %2")
                        .arg(QLatin1String(f.name), QString::fromUtf8(sqlite3_errmsg(db))));
    }
  }
}

}  // namespace dt::db::embedded
