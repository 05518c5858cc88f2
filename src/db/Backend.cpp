#include "db/Backend.h"

namespace dt::db {

void Backend::executeEachRow(const QString& sql, const QVariantList& params, const RowSink& sink,
                             int timeoutSeconds) {
  const BatchResult result = execute(sql, params, timeoutSeconds);
  if (result.resultSets.empty()) return;
  for (const QVariantList& row : result.resultSets.front().rows) sink(row);
}

}  // namespace dt::db
