#pragma once

#include <QStringList>

namespace dt::demo {

// The batches of the point-of-sale table definitions (pos_schema.sql, carried by dtctl as
// a resource), split at their GO lines, in file order.
QStringList posSchemaBatches();

}  // namespace dt::demo
