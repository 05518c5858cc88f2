#pragma once

#include "db/Dataset.h"
#include "scheduler/TaskCatalogue.h"
#include "screens/RecordButtons.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <utility>

namespace dt::state {
class AppState;
}

namespace dt::screens {

// The schedule editor of the main window without its widgets: the task-type and data-item
// boxes' lists and choices, the schedule dataset of the chosen task code on the local
// connection, the record buttons and the save with its checks. The window's widgets only
// show this and forward the operator's choices and clicks; tests drive it directly.
// Database errors pass to the caller, which is the general error box.
class ScheduleEditor {
 public:
  using TaskType = std::pair<int, QString>;      // value (type number), description
  using DataItem = std::pair<QString, QString>;  // value (task code), description
  using DatasetState = RecordButtons::DatasetState;

  // What changed, so that the widgets can show it. Empty functions are not called.
  struct Listener {
    std::function<void()> taskTypesChanged;   // the task-type list or its choice
    std::function<void()> dataItemsChanged;   // the data-item list or its choice
    std::function<void()> rowsChanged;        // the dataset opened, closed, gained or lost rows
    std::function<void()> rowChanged;         // current row, its values, state or buttons
    std::function<void(bool)> testRecordBox;  // testInvoiceField shown (and cleared) or hidden
  };

  // The data items shown before the local connection first comes up.
  static QList<DataItem> firstDataItems();

  explicit ScheduleEditor(state::AppState& state);

  void setListener(Listener listener) { m_listener = std::move(listener); }
  void setCatalogue(const scheduler::TaskCatalogue& catalogue) { m_catalogue = catalogue; }

  // --- the two boxes. Filling a list chooses nothing and runs no handler.
  void setTaskTypes(const QList<TaskType>& types);
  void setDataItems(const QList<DataItem>& items);
  const QList<TaskType>& taskTypes() const { return m_types; }
  const QList<DataItem>& dataItems() const { return m_items; }
  int taskTypeIndex() const { return m_typeIndex; }
  int dataItemIndex() const { return m_itemIndex; }
  // The task code of the chosen data item; empty when none is chosen.
  QString chosenDataItem() const;

  // The operator chose the task type or data item at `index` of its box (-1: none).
  void chooseTaskType(int index);
  void chooseDataItem(int index);
  // Loads the rows of the chosen data item for this store and computer.
  void loadRows();

  // --- the schedule dataset
  DatasetState state() const;
  int rowCount() const;
  int currentRow() const;  // counted from 0; -1 when closed or empty
  QVariant cell(int row, const QString& column) const;
  const RecordButtons& buttons() const { return m_buttons; }

  // --- the record buttons. Each does what its enabled state allows; a disabled button's
  // action does nothing.
  void moveFirst();
  void movePrior();
  void moveNext();
  void moveLast();
  void insertRow();
  void deleteRow();
  void editRow();
  void cancelEdit();
  // Checks and saves the pending row; true when it was written.
  bool saveRow();

  // --- editing in the grid
  // Makes `row` the current row. A row still being edited is saved first, with the save's
  // checks; false (and no move) when that save is refused.
  bool moveTo(int row);
  // The operator typed `value` into `column` of `row`: the row becomes current and enters
  // edit mode, as the edit button does. False when the move to the row was refused.
  bool setCell(int row, const QString& column, const QVariant& value);
  // The operator started typing into a cell of `row`: the row becomes current and enters
  // edit mode before the typed value reaches it. False when the move to the row was refused.
  bool startTyping(int row);

 private:
  // Leaves a pending edit or insert before the current row changes: an untouched row is
  // dropped, a changed one saved with the save's checks. False when the save was refused.
  bool leavePendingRow();
  void afterScroll();  // the current row moved
  void afterEdit();    // the current row entered edit mode
  void closeDataset();
  void fillDataItems(int typeValue);
  void fillNewRow();
  int nextSeq(const QString& stno, const QString& prgnm);
  void notify(const std::function<void()>& f) const {
    if (f) f();
  }

  state::AppState& m_state;
  scheduler::TaskCatalogue m_catalogue;
  Listener m_listener;
  QList<TaskType> m_types;
  QList<DataItem> m_items;
  int m_typeIndex = -1;
  int m_itemIndex = -1;
  std::optional<db::Dataset> m_dataset;
  RecordButtons m_buttons;
  bool m_modified = false;  // the pending row has values the operator typed
};

}  // namespace dt::screens
