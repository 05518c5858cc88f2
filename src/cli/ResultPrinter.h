#pragma once

#include "db/ResultSet.h"

#include <QTextStream>
#include <QVariant>

namespace dt::cli {

// Prints result sets for people and scripts: a header line of column names, then one line
// per row, values separated by tabs, a blank line between two result sets.
class ResultPrinter {
 public:
  explicit ResultPrinter(QTextStream& out) : m_out(out) {}

  void print(const db::ResultSet& result);

  // NULL as NULL, date-times as yyyy-mm-dd hh:mm:ss.mmm, bits as 0 or 1, numbers in their
  // shortest decimal form, text as it is.
  static QString format(const QVariant& value);

 private:
  QTextStream& m_out;
  bool m_printedOne = false;
};

}  // namespace dt::cli
