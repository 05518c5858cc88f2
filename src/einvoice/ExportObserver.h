#pragma once

#include "checks/Finding.h"

#include <QString>

namespace dt::einvoice {

// What a check run (an export that writes nothing: no file, mark or log row) reports in
// their place. Given to ExportRun, it turns the run into a check run.
class ExportObserver {
 public:
  virtual ~ExportObserver() = default;

  // The number of records the main selection of `type` holds.
  virtual void due(const QString& type, int records) = 0;
  // A problem of a record's document; `refuses` when the export would not write it.
  virtual void found(const QString& type, const QString& invno, const checks::Finding& finding,
                     bool refuses) = 0;
  // A record the export would refuse before its document is checked (its key, its number).
  virtual void refused(const QString& type, const QString& invno, const QString& remark) = 0;
  // The run could not go on (no schema, a failure that is no record's own).
  virtual void runFailed(const QString& type, const QString& reason) = 0;
};

}  // namespace dt::einvoice
