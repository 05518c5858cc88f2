#pragma once

#include "db/ResultSet.h"

#include <QHash>
#include <QString>
#include <QVariant>

namespace dt::db {

// A query's result, read completely when it was opened: the row count is known at once,
// a cursor walks the rows, columns are found by name without regard to case (the first
// of several same-named columns wins).
class Rowset {
 public:
  Rowset() = default;
  explicit Rowset(ResultSet data);

  int rowCount() const { return static_cast<int>(m_data.rows.size()); }
  int columnCount() const { return static_cast<int>(m_data.columns.size()); }
  const QStringList& columnNames() const { return m_data.columns; }
  bool isEmpty() const { return m_data.rows.empty(); }

  // Cursor: eof() is true past the last row (and at once for an empty rowset).
  void first() { m_pos = 0; }
  void next() { ++m_pos; }
  bool eof() const { return m_pos >= rowCount(); }
  int position() const { return m_pos; }
  void moveTo(int row) { m_pos = row; }

  bool hasColumn(const QString& name) const { return columnIndex(name) >= 0; }
  int columnIndex(const QString& name) const;  // -1 when absent

  // Values of the current row. A missing column or a cursor off the rows raises DbError.
  QVariant value(const QString& column) const;
  QVariant value(int column) const;
  // The value as text; NULL gives the empty text.
  QString text(const QString& column) const;
  bool isNull(const QString& column) const { return value(column).isNull(); }

  const ResultSet& data() const { return m_data; }

 protected:
  QVariantList& currentRow();
  const QVariantList& currentRow() const;
  ResultSet m_data;
  int m_pos = 0;

 private:
  QHash<QString, int> m_index;  // lower-case name -> first column with it
};

}  // namespace dt::db
