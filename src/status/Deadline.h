#pragma once

#include <QDateTime>
#include <QString>

namespace dt::status {

// Who bought: a consumer, or a business with its own business number.
enum class BuyerKind { Consumer, Business };

// A consumer's buyer identifier is empty or ten zeros; anything else is a business number.
BuyerKind buyerKindOf(const QString& bizno);

// The last moment a message may reach the platform: the end (23:59:59) of the 2nd day after
// the day of `issued` for a consumer, of the 7th day for a business. Weekends and holidays
// do not move it.
QDateTime legalDeadline(const QDateTime& issued, BuyerKind buyer);

// Hours from `now` to `deadline`, negative once it has passed.
double hoursLeft(const QDateTime& now, const QDateTime& deadline);

}  // namespace dt::status
