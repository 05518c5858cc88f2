/*
 * Connects a ScheduleEditor to the main window's widgets in both directions. The constructor
 * installs a listener so that each change the editor reports redraws the boxes, the grid or the
 * record buttons. It draws the current state once and only then connects the widgets' signals, so
 * operator choices, typing and clicks reach the editor through m_guard. Every show function either
 * blocks the box's signals or lets the grid's change signal find the editor already on that row,
 * so a redraw never comes back as an operator action. The destructor removes the listener so the
 * editor no longer calls into this object.
 */
#include "screens/ScheduleEditorView.h"

#include "screens/MainPanels.h"
#include "screens/ScheduleEditor.h"
#include "screens/ScheduleGrid.h"
#include "screens/ScheduleGridModel.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

namespace dt::screens {

ScheduleEditorView::ScheduleEditorView(ScheduleEditor& editor, const MainPanels& panels,
                                       Guard guard, QObject* parent)
    : QObject(parent),
      m_editor(editor),
      m_panels(panels),
      m_guard(std::move(guard)),
      m_model(new ScheduleGridModel(editor, this)) {
  // ScheduleGrid::setModel also applies the model's fixed column widths.
  m_panels.scheduleGrid->setModel(m_model);
  ScheduleEditor::Listener listener;
  listener.taskTypesChanged = [this] { showTaskTypes(); };
  listener.dataItemsChanged = [this] { showDataItems(); };
  listener.rowsChanged = [this] { showRows(); };
  listener.rowChanged = [this] { showCurrentRow(); };
  listener.testRecordBox = [this](bool visible) { showTestRecordBox(visible); };
  // The lambdas capture this; the destructor clears the listener so none of them outlives the
  // view.
  m_editor.setListener(std::move(listener));
  // These first redraws run before the connections below, so the initial selection set by
  // showCurrentRow does not reach moveTo.
  showTaskTypes();
  showDataItems();
  showRows();
  connectBoxes();
  connectGrid();
  connectButtons();
}

// An empty Listener makes every notification a no-op, because notify skips empty functions.
ScheduleEditorView::~ScheduleEditorView() { m_editor.setListener({}); }

void ScheduleEditorView::connectBoxes() {
  // Only operator changes arrive here: showTaskTypes and showDataItems fill and select under a
  // QSignalBlocker.
  connect(m_panels.taskTypeBox, &QComboBox::currentIndexChanged, this,
          [this](int index) { m_guard([this, index] { m_editor.chooseTaskType(index); }); });
  connect(m_panels.dataItemBox, &QComboBox::currentIndexChanged, this,
          [this](int index) { m_guard([this, index] { m_editor.chooseDataItem(index); }); });
}

void ScheduleEditorView::connectGrid() {
  ScheduleGrid* grid = m_panels.scheduleGrid;
  connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            // When showCurrentRow moves the selection to the editor's row, the row already matches
            // and the signal is ignored, which prevents a loop. An invalid index, as after a model
            // reset, is ignored too.
            if (!current.isValid() || current.row() == m_editor.currentRow()) return;
            const int row = current.row();
            m_guard([this, row] { m_editor.moveTo(row); });
            // A refused move (the pending row failed its checks) puts the grid back.
            showCurrentRow();
          });
  // typingStarted comes from the delegate at the first keystroke in a cell editor, before the
  // typed value is committed.
  connect(grid, &ScheduleGrid::typingStarted, this,
          [this](int row) { m_guard([this, row] { m_editor.startTyping(row); }); });
}

void ScheduleEditorView::connectButtons() {
  // The order must match m_panels.recordButtons and RecordButtons::enabled, because entry i is
  // connected to button i.
  const std::array<std::function<void()>, RecordButtons::kCount> clicks{
      [this] { m_editor.moveFirst(); }, [this] { m_editor.movePrior(); },
      [this] { m_editor.moveNext(); },  [this] { m_editor.moveLast(); },
      [this] { m_editor.insertRow(); }, [this] { m_editor.deleteRow(); },
      [this] { m_editor.editRow(); },   [this] { m_editor.cancelEdit(); },
      [this] { m_editor.saveRow(); },
  };
  for (std::size_t i = 0; i < RecordButtons::kCount; ++i) {
    // Each connection keeps its own copy of the click function.
    connect(m_panels.recordButtons[i], &QToolButton::clicked, this, [this, click = clicks[i]] {
      // The grid takes the focus first, so that a value still being typed reaches the row.
      m_panels.scheduleGrid->commitPending();
      // m_guard passes any exception from the editor to the window's error box.
      m_guard(click);
    });
  }
}

void ScheduleEditorView::showTaskTypes() {
  QComboBox* box = m_panels.taskTypeBox;
  const QSignalBlocker block(box);
  const auto& types = m_editor.taskTypes();
  // The box is rebuilt only when a value or text differs, so an unchanged list keeps its items.
  // For example, three boxed items against three types with one changed description triggers the
  // rebuild.
  bool same = box->count() == types.size();
  for (int i = 0; same && i < box->count(); ++i) {
    same = box->itemData(i).toInt() == types.at(i).first && box->itemText(i) == types.at(i).second;
  }
  if (!same) {
    box->clear();
    for (const auto& [value, description] : types) box->addItem(description, value);
  }
  // The choice is applied even when the list is unchanged; -1 shows no choice.
  box->setCurrentIndex(m_editor.taskTypeIndex());
}

void ScheduleEditorView::showDataItems() {
  QComboBox* box = m_panels.dataItemBox;
  const QSignalBlocker block(box);
  const auto& items = m_editor.dataItems();
  bool same = box->count() == items.size();
  for (int i = 0; same && i < box->count(); ++i) {
    same =
        box->itemData(i).toString() == items.at(i).first && box->itemText(i) == items.at(i).second;
  }
  if (!same) {
    box->clear();
    for (const auto& [code, description] : items) box->addItem(description, code);
  }
  box->setCurrentIndex(m_editor.dataItemIndex());
}

void ScheduleEditorView::showRows() {
  // A reset drops the grid's current index, so showCurrentRow selects the editor's row again.
  m_model->reload();
  showCurrentRow();
}

void ScheduleEditorView::showCurrentRow() {
  ScheduleGrid* grid = m_panels.scheduleGrid;
  // A cell editor being typed into keeps its text: redrawing the model's values into it
  // would wipe what the operator has typed so far.
  if (!grid->openEditor()) m_model->refresh();
  // Repaints the grid even when refresh was skipped for an open editor.
  grid->viewport()->update();
  const int row = m_editor.currentRow();
  // With the editor closed or empty (row -1) the grid's selection is left as it is.
  if (row >= 0 && grid->currentIndex().row() != row) {
    // The grid's own change signal finds the editor already on this row.
    const int column = std::max(grid->currentIndex().column(), 0);
    grid->selectionModel()->setCurrentIndex(
        m_model->index(row, column),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  const RecordButtons& buttons = m_editor.buttons();
  // Button enabled states come only from RecordButtons; a disabled button cannot send a click.
  for (std::size_t i = 0; i < RecordButtons::kCount; ++i) {
    m_panels.recordButtons[i]->setEnabled(buttons.enabled[i]);
  }
}

void ScheduleEditorView::showTestRecordBox(bool visible) {
  m_panels.testInvoiceField->setVisible(visible);
  // The field is cleared only when it is shown, not when it is hidden.
  if (visible) m_panels.testInvoiceField->clear();
}

}  // namespace dt::screens
