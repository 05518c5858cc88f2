#include "db/Dataset.h"

#include "db/Connection.h"
#include "db/DbError.h"

namespace dt::db {

namespace {

QString bracketed(const QString& name) { return QLatin1Char('[') + name + QLatin1Char(']'); }

}  // namespace

Dataset::Dataset(Connection& connection, TableInfo table, ResultSet data)
    : Rowset(std::move(data)), m_connection(&connection), m_table(std::move(table)) {}

void Dataset::edit() {
  if (m_state != State::Browse) return;
  m_original = currentRow();
  m_changed.clear();
  m_state = State::Edit;
}

void Dataset::append() {
  if (m_state != State::Browse) post();
  QVariantList row;
  for (int i = 0; i < columnCount(); ++i) row.append(QVariant());
  m_data.rows.push_back(row);
  m_pos = rowCount() - 1;
  m_changed.clear();
  m_state = State::Insert;
}

void Dataset::setValue(const QString& column, const QVariant& value) {
  const int i = columnIndex(column);
  if (i < 0) throw DbError(QStringLiteral("Column not found: %1").arg(column));
  if (m_state == State::Browse) edit();
  currentRow()[i] = value;
  m_changed.insert(i);
}

void Dataset::post() {
  if (m_state == State::Insert) {
    postInsert();
  } else if (m_state == State::Edit) {
    postUpdate();
  }
  m_state = State::Browse;
  m_changed.clear();
}

void Dataset::cancel() {
  if (m_state == State::Insert) {
    m_data.rows.erase(m_data.rows.begin() + m_pos);
    if (m_pos > 0 && m_pos >= rowCount()) m_pos = rowCount() - 1;
  } else if (m_state == State::Edit) {
    currentRow() = m_original;
  }
  m_state = State::Browse;
  m_changed.clear();
}

void Dataset::postInsert() {
  QStringList names;
  QStringList markers;
  QVariantList params;
  const QVariantList& row = currentRow();
  for (int i = 0; i < columnCount(); ++i) {
    const ColumnInfo* info = m_table.column(m_data.columns.at(i));
    if (!info || info->identity || !m_changed.contains(i)) continue;
    names << bracketed(info->name);
    markers << QStringLiteral("?");
    params << row.at(i);
  }
  QString sql = QStringLiteral("insert into %1 ").arg(bracketed(m_table.name));
  if (names.isEmpty()) {
    sql += QStringLiteral("default values");
  } else {
    sql += QStringLiteral("(%1) values (%2)")
               .arg(names.join(QLatin1Char(',')), markers.join(QLatin1Char(',')));
  }
  m_connection->execute(sql, params);
}

QString Dataset::whereOriginal(const QVariantList& original, QVariantList& params) const {
  const bool byKey = m_table.hasPrimaryKey();
  QStringList terms;
  for (int i = 0; i < columnCount(); ++i) {
    const ColumnInfo* info = m_table.column(m_data.columns.at(i));
    if (!info || (byKey && !info->primaryKey)) continue;
    if (original.at(i).isNull()) {
      terms << bracketed(info->name) + QStringLiteral(" is null");
    } else {
      terms << bracketed(info->name) + QStringLiteral(" = ?");
      params << original.at(i);
    }
  }
  if (terms.isEmpty()) {
    throw DbError(
        QStringLiteral("Cannot address a row of %1: its columns were not read").arg(m_table.name));
  }
  return terms.join(QStringLiteral(" and "));
}

void Dataset::postUpdate() {
  if (m_changed.isEmpty()) return;
  QStringList sets;
  QVariantList params;
  const QVariantList& row = currentRow();
  for (int i = 0; i < columnCount(); ++i) {
    const ColumnInfo* info = m_table.column(m_data.columns.at(i));
    if (!info || info->identity || !m_changed.contains(i)) continue;
    sets << bracketed(info->name) + QStringLiteral(" = ?");
    params << row.at(i);
  }
  if (sets.isEmpty()) return;
  const QString where = whereOriginal(m_original, params);
  const QString sql = QStringLiteral("update %1 set %2 where %3")
                          .arg(bracketed(m_table.name), sets.join(QLatin1Char(',')), where);
  if (m_connection->execute(sql, params) == 0) {
    currentRow() = m_original;
    throw DbError(
        QStringLiteral("The row to update was not found; it was changed or "
                       "deleted by someone else"));
  }
}

void Dataset::remove() {
  if (m_state == State::Insert) {
    cancel();
    return;
  }
  if (m_state == State::Edit) cancel();
  QVariantList params;
  const QString where = whereOriginal(currentRow(), params);
  m_connection->execute(
      QStringLiteral("delete from %1 where %2").arg(bracketed(m_table.name), where), params);
  m_data.rows.erase(m_data.rows.begin() + m_pos);
  if (m_pos > 0 && m_pos >= rowCount()) m_pos = rowCount() - 1;
}

}  // namespace dt::db
