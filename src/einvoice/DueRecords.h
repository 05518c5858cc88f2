#pragma once

#include "einvoice/MessageType.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace dt::einvoice {

// The columns that name one due record of a message type: stno, salno and invno for the
// invoice messages, retno for the allowance messages.
QStringList dueKeyColumns(MessageType type);

// The columns read of every due record before the walk: its key columns and the invoice
// number (the leftover cleanup and the refusals need it).
QStringList dueReadColumns(MessageType type);

// The export's own selection reduced to `columns`, in the selection's own order.
QString dueKeysSelection(const QString& selection, const QStringList& columns);

// The export's own selection restricted to one record: each of `columns` equals its value
// in `values` (a null value: the column is null). Values pass the quoting helper.
QString dueRecordSelection(const QString& selection, const QStringList& columns,
                           const QVariantList& values);

// The read columns of the due records, packed in one buffer (a length and the UTF-8 bytes
// per value), so that a due record costs a few dozen bytes while the export walks them.
class DueKeys {
 public:
  explicit DueKeys(int columns) : m_columns(columns) {}

  // Appends a row read of the key selection (its first `columns` values).
  void append(const QVariantList& row);
  int count() const { return static_cast<int>(m_starts.size()); }
  // The values of record `index`, a null value as a null QVariant.
  QVariantList values(int index) const;

 private:
  int m_columns;
  QByteArray m_bytes;
  std::vector<qsizetype> m_starts;
};

}  // namespace dt::einvoice
