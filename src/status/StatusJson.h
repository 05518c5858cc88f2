#pragma once

#include "status/StoreStatus.h"

#include <QJsonObject>

namespace dt::status {

// The status as monitoring reads it: state, now, mig, reasons, one member per type under
// "types", and last_upload (null when the upload never finished a run).
QJsonObject statusJson(const StoreStatus& status);

}  // namespace dt::status
