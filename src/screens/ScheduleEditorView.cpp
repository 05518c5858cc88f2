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
  m_panels.cxGrid1->setModel(m_model);
  ScheduleEditor::Listener listener;
  listener.taskTypesChanged = [this] { showTaskTypes(); };
  listener.dataItemsChanged = [this] { showDataItems(); };
  listener.rowsChanged = [this] { showRows(); };
  listener.rowChanged = [this] { showCurrentRow(); };
  listener.testRecordBox = [this](bool visible) { showTestRecordBox(visible); };
  m_editor.setListener(std::move(listener));
  showTaskTypes();
  showDataItems();
  showRows();
  connectBoxes();
  connectGrid();
  connectButtons();
}

ScheduleEditorView::~ScheduleEditorView() { m_editor.setListener({}); }

void ScheduleEditorView::connectBoxes() {
  connect(m_panels.ComboDataTP, &QComboBox::currentIndexChanged, this, [this](int index) {
    m_guard([this, index] { m_editor.ComboDataTPPropertiesChange(index); });
  });
  connect(m_panels.ComboData, &QComboBox::currentIndexChanged, this, [this](int index) {
    m_guard([this, index] { m_editor.ComboDataPropertiesChange(index); });
  });
}

void ScheduleEditorView::connectGrid() {
  ScheduleGrid* grid = m_panels.cxGrid1;
  connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            if (!current.isValid() || current.row() == m_editor.currentRow()) return;
            const int row = current.row();
            m_guard([this, row] { m_editor.moveTo(row); });
            // A refused move (the pending row failed its checks) puts the grid back.
            showCurrentRow();
          });
  connect(grid, &ScheduleGrid::typingStarted, this,
          [this](int row) { m_guard([this, row] { m_editor.startTyping(row); }); });
}

void ScheduleEditorView::connectButtons() {
  const std::array<std::function<void()>, RecordButtons::kCount> clicks{
      [this] { m_editor.FistBtnClick(); }, [this] { m_editor.PriorBtnClick(); },
      [this] { m_editor.NextBtnClick(); }, [this] { m_editor.LastBtnClick(); },
      [this] { m_editor.InsBtnClick(); },  [this] { m_editor.DelBtnClick(); },
      [this] { m_editor.EditBtnClick(); }, [this] { m_editor.CancelBtnClick(); },
      [this] { m_editor.PostBtnClick(); },
  };
  for (std::size_t i = 0; i < RecordButtons::kCount; ++i) {
    connect(m_panels.recordButtons[i], &QToolButton::clicked, this, [this, click = clicks[i]] {
      // The grid takes the focus first, so that a value still being typed reaches the row.
      m_panels.cxGrid1->commitPending();
      m_guard(click);
    });
  }
}

void ScheduleEditorView::showTaskTypes() {
  QComboBox* box = m_panels.ComboDataTP;
  const QSignalBlocker block(box);
  const auto& types = m_editor.taskTypes();
  bool same = box->count() == types.size();
  for (int i = 0; same && i < box->count(); ++i) {
    same = box->itemData(i).toInt() == types.at(i).first && box->itemText(i) == types.at(i).second;
  }
  if (!same) {
    box->clear();
    for (const auto& [value, description] : types) box->addItem(description, value);
  }
  box->setCurrentIndex(m_editor.taskTypeIndex());
}

void ScheduleEditorView::showDataItems() {
  QComboBox* box = m_panels.ComboData;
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
  m_model->reload();
  showCurrentRow();
}

void ScheduleEditorView::showCurrentRow() {
  ScheduleGrid* grid = m_panels.cxGrid1;
  // A cell editor being typed into keeps its text: redrawing the model's values into it
  // would wipe what the operator has typed so far.
  if (!grid->openEditor()) m_model->refresh();
  grid->viewport()->update();
  const int row = m_editor.currentRow();
  if (row >= 0 && grid->currentIndex().row() != row) {
    // The grid's own change signal finds the editor already on this row.
    const int column = std::max(grid->currentIndex().column(), 0);
    grid->selectionModel()->setCurrentIndex(
        m_model->index(row, column),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  const RecordButtons& buttons = m_editor.buttons();
  for (std::size_t i = 0; i < RecordButtons::kCount; ++i) {
    m_panels.recordButtons[i]->setEnabled(buttons.enabled[i]);
  }
}

void ScheduleEditorView::showTestRecordBox(bool visible) {
  m_panels.edINV->setVisible(visible);
  if (visible) m_panels.edINV->clear();
}

}  // namespace dt::screens
