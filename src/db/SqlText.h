#pragma once

#include <QString>
#include <QStringList>

namespace dt::db {

// The one quoting helper for values put into statement texts: doubles every apostrophe,
// so that a value placed between two apostrophes of a statement stays data.
QString sqlEscape(const QString& value);

// The value as a complete text literal: apostrophes around sqlEscape(value).
QString sqlLiteral(const QString& value);

// The batches of a script, split at its lines that hold only GO (as the SQL Server tools
// split them), each trimmed, the empty ones left out.
QStringList scriptBatches(const QString& script);

}  // namespace dt::db
