#include "screens/DatasetModel.h"

#include <QDateTime>
#include <cmath>

namespace dt::screens {

namespace {

// Typed text back into the column's kind of value; an invalid date-time is refused.
std::optional<QVariant> fromTyped(const QVariant& old, const QString& text,
                                  DatasetModel::Format format) {
  if (text.trimmed().isEmpty()) return QVariant();
  if (format == DatasetModel::Format::Count) {
    bool ok = false;
    const long long n = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<QVariant>(n) : std::nullopt;
  }
  if (old.typeId() == QMetaType::QDateTime) {
    for (const char* pattern : {"yyyy/MM/dd hh:mm:ss", "yyyy/MM/dd hh:mm", "yyyy/MM/dd"}) {
      const QDateTime t = QDateTime::fromString(text.trimmed(), QString::fromLatin1(pattern));
      if (t.isValid()) return QVariant(t);
    }
    return std::nullopt;
  }
  return QVariant(text);
}

}  // namespace

DatasetModel::DatasetModel(std::vector<Column> columns, const DialogGuard& guard, QObject* parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns)), m_guard(guard) {}

void DatasetModel::reset(db::Dataset data) {
  beginResetModel();
  m_data.emplace(std::move(data));
  m_pendingRow = -1;
  endResetModel();
}

void DatasetModel::clear() {
  beginResetModel();
  m_data.reset();
  m_pendingRow = -1;
  endResetModel();
}

db::Dataset* DatasetModel::dataset(int row) {
  if (!m_data) return nullptr;
  if (row >= 0 && row < m_data->rowCount()) m_data->moveTo(row);
  return &*m_data;
}

void DatasetModel::postPending() {
  if (!m_data || m_pendingRow < 0) return;
  const int row = m_pendingRow;
  m_pendingRow = -1;
  m_data->moveTo(row);
  try {
    m_data->post();
  } catch (...) {
    m_data->cancel();
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    throw;
  }
}

bool DatasetModel::removeRow(int row) {
  if (!m_data || row < 0 || row >= m_data->rowCount()) return false;
  if (m_pendingRow >= 0 && m_pendingRow != row) postPending();
  m_pendingRow = -1;
  m_data->moveTo(row);
  beginRemoveRows({}, row, row);
  try {
    m_data->remove();
  } catch (...) {
    endRemoveRows();
    refresh();
    throw;
  }
  endRemoveRows();
  return true;
}

void DatasetModel::refresh() {
  beginResetModel();
  endResetModel();
}

int DatasetModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || !m_data ? 0 : m_data->rowCount();
}

int DatasetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant DatasetModel::cell(int row, int column) const {
  const db::ResultSet& rs = m_data->data();
  const int field = m_data->columnIndex(m_columns.at(static_cast<size_t>(column)).field);
  return field < 0 ? QVariant() : rs.rows.at(static_cast<size_t>(row)).at(field);
}

QString DatasetModel::display(const QVariant& value, Format format) {
  if (value.isNull() || !value.isValid()) return QString();
  if (format == Format::Count) return QString::number(std::llround(value.toDouble()));
  if (value.typeId() == QMetaType::QDateTime) {
    const QDateTime t = value.toDateTime();
    // A time of midnight is shown as the date alone.
    return t.time() == QTime(0, 0) ? t.toString(QStringLiteral("yyyy/MM/dd"))
                                   : t.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
  }
  return value.toString();
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
  if (!m_data || !index.isValid()) return {};
  const Column& column = m_columns.at(static_cast<size_t>(index.column()));
  if (role == Qt::DisplayRole || role == Qt::EditRole) {
    return display(cell(index.row(), index.column()), column.format);
  }
  if (role == Qt::TextAlignmentRole && column.format == Format::Count) {
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  }
  return {};
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) return m_columns.at(static_cast<size_t>(section)).caption;
  return QString();
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (!m_columns.at(static_cast<size_t>(index.column())).readOnly) f |= Qt::ItemIsEditable;
  return f;
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!m_data || !index.isValid() || role != Qt::EditRole) return false;
  const Column& column = m_columns.at(static_cast<size_t>(index.column()));
  if (column.readOnly) return false;
  const QVariant old = cell(index.row(), index.column());
  if (value.toString() == display(old, column.format)) return false;
  const std::optional<QVariant> typed = fromTyped(old, value.toString(), column.format);
  if (!typed) return false;
  if (m_pendingRow >= 0 && m_pendingRow != index.row() && !m_guard.run([this] { postPending(); })) {
    return false;
  }
  m_data->moveTo(index.row());
  m_data->setValue(column.field, *typed);
  m_pendingRow = index.row();
  Q_EMIT dataChanged(index, index);
  return true;
}

}  // namespace dt::screens
