#pragma once

#include "db/Connection.h"
#include "einvoice/MessageType.h"
#include "status/StoreStatus.h"

#include <QDateTime>
#include <QString>

namespace dt::status {

// What a reading of the status needs besides the database.
struct StatusSources {
  QString stno;      // the store whose logs are read
  QString eInvPath;  // the root of the message folders
  einvoice::MigVersion version = einvoice::MigVersion::V31;
  int prmin = 0;  // how far the upload's status row sets its run time back, in minutes
};

// The due records, the refusals among them, the files waiting in SRC and the oldest of all
// of one type; the upload counts are left to the caller. Raises the database error.
TypeStatus readTypeStatus(db::Connection& local, const StatusSources& sources,
                          einvoice::MessageType type, const QDateTime& now);

}  // namespace dt::status
