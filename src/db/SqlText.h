#pragma once

#include <QString>

namespace dt::db {

// The one quoting helper for values put into statement texts: doubles every apostrophe,
// so that a value placed between two apostrophes of a statement stays data.
QString sqlEscape(const QString& value);

// The value as a complete text literal: apostrophes around sqlEscape(value).
QString sqlLiteral(const QString& value);

}  // namespace dt::db
