#pragma once

#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

namespace dt::screens {

// The schedule grid: fixed column widths, no sorting and no resizing, one current
// row, cells edited in place. It knows the cell editor that is open, so that a value still
// being typed can be committed before the row is saved.
class ScheduleGrid : public QTableView {
  Q_OBJECT

 public:
  explicit ScheduleGrid(QWidget* parent = nullptr);

  // Gives the column widths of the model's columns.
  void setModel(QAbstractItemModel* model) override;
  // Takes the input focus and commits the open cell editor's text to the row.
  void commitPending();
  // The cell editor being typed into; null when none is open.
  QWidget* openEditor() const;

 Q_SIGNALS:
  // The operator changed the text of the cell editor at `row` for the first time.
  void typingStarted(int row);

 private:
  // Remembers the editor it made last and reports the first keystroke in it.
  class Delegate : public QStyledItemDelegate {
   public:
    explicit Delegate(ScheduleGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    mutable QPointer<QWidget> editor;

   private:
    ScheduleGrid* m_grid;
  };

  Delegate* m_delegate;
};

}  // namespace dt::screens
