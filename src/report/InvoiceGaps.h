#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace dt::report {

// An invoice of the day and the machine (till) it was issued on.
struct IssuedInvoice {
  QString machine;
  QString invno;
};

// The most numbers listed for one machine: a mistyped number far from the roll would
// otherwise list millions.
inline constexpr int kMaxGapsPerMachine = 1000;

// Per machine, the invoice numbers skipped between the lowest and the highest it used, for
// each two-letter track on its own, in order. Numbers that are not two letters and eight
// digits take no part. Machines without a gap are left out.
QMap<QString, QStringList> invoiceGaps(const QList<IssuedInvoice>& invoices);

}  // namespace dt::report
