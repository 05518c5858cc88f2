/*
 * Provides a fixed-layout table view for schedule rows with in-place cell editing, plus a delegate
 * that tracks the cell editor it created last. The delegate emits typingStarted once per editor,
 * at the first text edit, so the row can enter edit mode before the value is committed. openEditor
 * reports that editor only while the view is editing, and commitPending uses it to push typed text
 * into the model before a record button acts.
 */
#include "screens/ScheduleGrid.h"

#include "screens/ScheduleGridModel.h"

#include <QHeaderView>
#include <QLineEdit>

namespace dt::screens {

QWidget* ScheduleGrid::Delegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                              const QModelIndex& index) const {
  // editor is a QPointer, so it becomes null once Qt deletes the editor widget.
  editor = QStyledItemDelegate::createEditor(parent, option, index);
  // Only line editors report typing; an editor of any other kind is remembered but emits nothing.
  if (auto* line = qobject_cast<QLineEdit*>(editor.data())) {
    const int row = index.row();
    // The row is fixed when the editor is made. Using line as the connection context ends the
    // connection with the editor.
    QObject::connect(line, &QLineEdit::textEdited, line, [grid = m_grid, row, line] {
      // Once per editor: the row enters edit mode at the first keystroke.
      if (line->property("dtTyped").toBool()) return;
      // The flag lives on the editor itself, so each new editor reports its first keystroke again.
      line->setProperty("dtTyped", true);
      Q_EMIT grid->typingStarted(row);
    });
  }
  return editor;
}

ScheduleGrid::ScheduleGrid(QWidget* parent) : QTableView(parent), m_delegate(new Delegate(this)) {
  setItemDelegate(m_delegate);
  setSortingEnabled(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  // AnyKeyPressed lets typing over a selected cell open its editor directly.
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setSectionsMovable(false);
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setHighlightSections(false);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

void ScheduleGrid::setModel(QAbstractItemModel* model) {
  QTableView::setModel(model);
  const auto& columns = ScheduleGridModel::columns();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    setColumnWidth(static_cast<int>(i), columns[i].width);
  }
}

QWidget* ScheduleGrid::openEditor() const {
  // Outside EditingState the remembered pointer may belong to a closed editor, so null is
  // returned.
  return state() == QAbstractItemView::EditingState ? m_delegate->editor.data() : nullptr;
}

void ScheduleGrid::commitPending() {
  setFocus();
  if (QWidget* editor = openEditor()) {
    // commitData goes through the model's setData to ScheduleEditor::setCell, which may move to or
    // edit the row.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
  // The remembered editor is dropped even when none was open.
  m_delegate->editor = nullptr;
}

}  // namespace dt::screens
