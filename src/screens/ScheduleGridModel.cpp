/*
 * Presents the ScheduleEditor's rows as a Qt table model that stores nothing itself: each read and
 * write goes to the editor by row number and dataset column name. A static table of eleven columns
 * gives each column's caption, column name, check-box flag and width. Check-box columns answer
 * only the check-state role, and text columns answer only the display and edit roles. The view
 * calls reload when rows come or go and refresh when values change.
 */
#include "screens/ScheduleGridModel.h"

#include "screens/ScheduleEditor.h"

namespace dt::screens {

const std::array<ScheduleGridModel::Column, 11>& ScheduleGridModel::columns() {
  // Built once. Position in the array is the grid column number, and the widths are applied by
  // ScheduleGrid::setModel.
  static const std::array<Column, 11> kColumns{{
      {"啟動時間", "btime", false, 72},
      {"結束時間", "etime", false, 72},
      {"啟動", "act", false, 40},
      {"週一", "w1", true, 40},
      {"週二", "w2", true, 40},
      {"週三", "w3", true, 40},
      {"週四", "w4", true, 40},
      {"週五", "w5", true, 40},
      {"週六", "w6", true, 40},
      {"週日", "w0", true, 40},
      {"備註", "remark", false, 85},
  }};
  return kColumns;
}

ScheduleGridModel::ScheduleGridModel(ScheduleEditor& editor, QObject* parent)
    : QAbstractTableModel(parent), m_editor(editor) {}

int ScheduleGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_editor.rowCount();
}

int ScheduleGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns().size());
}

QVariant ScheduleGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const Column& c = columns().at(static_cast<std::size_t>(index.column()));
  // The value is fetched again for every role the view asks for.
  const QVariant value = m_editor.cell(index.row(), QString::fromLatin1(c.name));
  if (c.checkBox) {
    if (role != Qt::CheckStateRole) return {};
    // Any value whose toBool is false, a null one included, shows as unchecked.
    return value.toBool() ? Qt::Checked : Qt::Unchecked;
  }
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  // A null value shows as empty text rather than a null variant.
  return value.isNull() ? QString() : value.toString();
}

bool ScheduleGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid()) return false;
  const Column& c = columns().at(static_cast<std::size_t>(index.column()));
  QVariant typed;
  if (c.checkBox && role == Qt::CheckStateRole) {
    // Only Qt::Checked stores true; any other check state stores false.
    typed = value.toInt() == Qt::Checked;
  } else if (!c.checkBox && role == Qt::EditRole) {
    typed = value.toString();
  } else {
    // A mismatched pair, such as EditRole on a check-box column, is refused without reaching the
    // editor.
    return false;
  }
  // The editor's answer is returned, which is false when the move to the row was refused.
  return m_editor.setCell(index.row(), QString::fromLatin1(c.name), typed);
}

QVariant ScheduleGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= columnCount()) {
    // Vertical and out-of-range headers fall back to Qt's default.
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  return QString::fromUtf8(columns().at(static_cast<std::size_t>(section)).caption);
}

Qt::ItemFlags ScheduleGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  const Column& c = columns().at(static_cast<std::size_t>(index.column()));
  const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Check-box columns are not editable, so no line editor opens there; they change only through
  // the check state.
  return base | (c.checkBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

void ScheduleGridModel::reload() {
  beginResetModel();
  // An empty reset pair is enough: with no data of its own, the model only makes the views ask
  // rowCount and data again.
  endResetModel();
}

void ScheduleGridModel::refresh() {
  // With no rows, rowCount() - 1 would be -1 and give an invalid index.
  if (rowCount() == 0) return;
  Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

}  // namespace dt::screens
