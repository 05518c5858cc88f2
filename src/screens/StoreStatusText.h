#pragma once

#include "scheduler/StoreStatusWatch.h"
#include "status/StoreStatus.h"

#include <QColor>
#include <QString>
#include <QStringList>

namespace dt::screens {

// The store's state as the window words it: the state word ("OK", "WARNING", "LATE", which
// monitoring and support know) with its Chinese name, its colour, and one line of figures.

// "OK 正常", "WARNING 警告", "LATE 逾期".
QString stateCaption(status::StoreState state);
// Green, orange, red.
QColor stateColour(status::StoreState state);
// "剩 5 小時", "逾期 3 小時", under an hour "剩 40 分鐘" / "逾期 40 分鐘".
QString timeLeftText(double hoursLeft);
// The figures after the state word: the item due first and its time left, and the last
// upload with its files or its FTP error, e.g.
// "C0401 AB00000012 剩 5 小時 | 上次上傳 12/13 14:05 送出 12 筆".
QString figuresText(const status::StoreStatus& status);
// Why the store is not OK, one short Chinese text per cause.
QStringList causeTexts(const status::StoreStatus& status);
// The notification-area hint's line of a reading: the state and its causes, or that the
// status could not be read.
QString hintText(const scheduler::StoreStatusReading& reading);

// What the strip says when the database could not be read.
inline const QString kStatusUnreadable = QStringLiteral("狀態無法讀取");

}  // namespace dt::screens
