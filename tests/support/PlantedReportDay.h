#pragma once

#include "db/Connection.h"

#include <QDate>

namespace dt::test {

// The day 2017-02-03 of a store, planted for the daily reconciliation on the database behind
// `db`: the point-of-sale tables and the program's own tables, and
//   machine 01: AB12345678 (written and uploaded, also on a sale of 2017-01-20: a duplicate),
//               AB12345679 (written, waiting), AB12345681 at 23:59:59 (refused the next
//               morning): AB12345680 skipped; AB12345677 the day before and AB12345682 at
//               midnight after it do not belong to the day;
//   machine 02: AC00000010 (not written; its void is due), AC00000012 (refused, then
//               written), AC00000013 (a cancelled sale: invoice and cancellation uploaded):
//               AC00000011 skipped;
//   an allowance of AB12345678 written that day.
void plantReportDay(db::Connection& db);

inline QDate plantedReportDay() { return QDate(2017, 2, 3); }

}  // namespace dt::test
