#pragma once

#include <QDateTime>
#include <QString>

namespace dt::db {
class Rowset;
}

namespace dt::einvoice {

// Reads the current row of a selection with the NULL rules the exports share: a NULL text
// reads as empty, a NULL amount as 0, a NULL flag as false, a NULL date-time as an invalid
// QDateTime (which the document builders refuse). Columns are found without regard to
// case; a missing column raises DbError.
class MigRow {
 public:
  explicit MigRow(const db::Rowset& rows) : m_rows(rows) {}

  QString text(const char* column) const;
  // An amount that is neither NULL nor a number raises MigDataError.
  double amount(const char* column) const;
  // True when the value is non-zero ("1", 1, true).
  bool flag(const char* column) const;
  QDateTime dateTime(const char* column) const;

 private:
  const db::Rowset& m_rows;
};

}  // namespace dt::einvoice
