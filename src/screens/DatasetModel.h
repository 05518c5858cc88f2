#pragma once

#include "db/Dataset.h"
#include "screens/DialogGuard.h"

#include <QAbstractTableModel>
#include <optional>
#include <vector>

namespace dt::screens {

// A grid's view of one dataset: the chosen columns with their captions, cells editable in
// place where the column allows it. An edited row is posted to its table when the grid's
// current row moves on (postPending), as the program's grids always did.
class DatasetModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum class Format { Text, Count };  // Count: whole number "####0"
  struct Column {
    QString caption;
    QString field;
    Format format = Format::Text;
    bool readOnly = false;
    int width = 100;
  };

  // Errors of posts that the grid itself triggers go to `guard`'s error box.
  DatasetModel(std::vector<Column> columns, const DialogGuard& guard, QObject* parent = nullptr);

  // Shows `data` in place of the rows shown so far (an edit not yet posted is dropped).
  void reset(db::Dataset data);
  // Forgets the rows (the dataset is closed).
  void clear();
  bool isOpen() const { return m_data.has_value(); }
  // The dataset with its cursor on `row` (when it is a row); null while closed.
  db::Dataset* dataset(int row = -1);
  const std::vector<Column>& columns() const { return m_columns; }

  // Posts the row being edited, if any. On failure the row gets its old values back and
  // the database error is raised.
  void postPending();
  // Deletes `row` from its table at once. False when there is no such row.
  bool removeRow(int row);
  // The dataset's rows changed behind the grid (another dialog posted to it).
  void refresh();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

  // The text a cell shows for `value` in `format`.
  static QString display(const QVariant& value, Format format);

 private:
  QVariant cell(int row, int column) const;

  std::vector<Column> m_columns;
  const DialogGuard& m_guard;
  std::optional<db::Dataset> m_data;
  int m_pendingRow = -1;
};

}  // namespace dt::screens
