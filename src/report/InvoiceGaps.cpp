#include "report/InvoiceGaps.h"

#include <QRegularExpression>
#include <set>

namespace dt::report {

namespace {

// track ("AB") -> numbers used
using Tracks = QMap<QString, std::set<long long>>;

bool splitNumber(const QString& invno, QString& track, long long& number) {
  static const QRegularExpression pattern(QStringLiteral("^([A-Z]{2})([0-9]{8})$"));
  const QRegularExpressionMatch match = pattern.match(invno);
  if (!match.hasMatch()) return false;
  track = match.captured(1);
  number = match.captured(2).toLongLong();
  return true;
}

QStringList skippedNumbers(const Tracks& tracks) {
  QStringList skipped;
  for (auto it = tracks.cbegin(); it != tracks.cend(); ++it) {
    const std::set<long long>& used = it.value();
    for (long long n = *used.begin(); n < *used.rbegin(); ++n) {
      if (used.count(n)) continue;
      if (skipped.size() >= kMaxGapsPerMachine) return skipped;
      skipped << it.key() + QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));
    }
  }
  return skipped;
}

}  // namespace

QMap<QString, QStringList> invoiceGaps(const QList<IssuedInvoice>& invoices) {
  QMap<QString, Tracks> byMachine;
  for (const IssuedInvoice& invoice : invoices) {
    QString track;
    long long number = 0;
    if (splitNumber(invoice.invno.trimmed(), track, number)) {
      byMachine[invoice.machine.trimmed()][track].insert(number);
    }
  }
  QMap<QString, QStringList> gaps;
  for (auto it = byMachine.cbegin(); it != byMachine.cend(); ++it) {
    const QStringList skipped = skippedNumbers(it.value());
    if (!skipped.isEmpty()) gaps.insert(it.key(), skipped);
  }
  return gaps;
}

}  // namespace dt::report
