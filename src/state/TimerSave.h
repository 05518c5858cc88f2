#pragma once

#include "state/OperatorChannel.h"

#include <QString>

namespace dt::state {

// The main window's timer save (button 設定 beside the timer field) with what it tells the
// operator: the field's text is written to OUTimer of the file at `path` (see
// config::saveTimer) and the operator is told to restart; a blank field or one that is no
// whole number is refused with "計時器數值空白，無法儲存 !" / "計時器數值輸入錯誤 !", one below
// a minute (or beyond what the timer holds) with "計時器數值需為 1 以上的分鐘數 !"; nothing is
// written, and false is returned so that the caller puts the focus back. A failed write
// raises ConfigError and tells the operator nothing.
bool saveTimer(const QString& path, const QString& fieldText, OperatorChannel& channel);

}  // namespace dt::state
