#include "db/Rowset.h"

#include "db/DbError.h"

namespace dt::db {

Rowset::Rowset(ResultSet data) : m_data(std::move(data)) {
  for (int i = 0; i < m_data.columns.size(); ++i) {
    const QString key = m_data.columns.at(i).toLower();
    if (!m_index.contains(key)) m_index.insert(key, i);
  }
}

int Rowset::columnIndex(const QString& name) const { return m_index.value(name.toLower(), -1); }

const QVariantList& Rowset::currentRow() const {
  if (m_pos < 0 || m_pos >= rowCount()) {
    throw DbError(QStringLiteral("No current row (the cursor is past the last row)"));
  }
  return m_data.rows[static_cast<size_t>(m_pos)];
}

QVariantList& Rowset::currentRow() {
  return const_cast<QVariantList&>(static_cast<const Rowset*>(this)->currentRow());
}

QVariant Rowset::value(const QString& column) const {
  const int i = columnIndex(column);
  if (i < 0) throw DbError(QStringLiteral("Column not found: %1").arg(column));
  return currentRow().at(i);
}

QVariant Rowset::value(int column) const {
  if (column < 0 || column >= columnCount()) {
    throw DbError(QStringLiteral("Column index out of range: %1").arg(column));
  }
  return currentRow().at(column);
}

QString Rowset::text(const QString& column) const {
  const QVariant v = value(column);
  return v.isNull() ? QString() : v.toString();
}

}  // namespace dt::db
