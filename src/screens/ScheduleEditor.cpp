/*
 * Model behind the schedule screen. Choosing a task type fills the data-item list from the
 * standard catalogue, and choosing a data item opens this store's and this computer's m_sysauto2
 * rows for that item. m_listener callbacks fire on changes to the types, the items, the row set
 * and the current row. Every navigation and edit method first checks its flag in m_buttons, so
 * afterScroll must run after each change of state or position to keep those flags true. m_modified
 * records whether a pending row got a real change: moving away saves such a row and cancels an
 * untouched one.
 */
#include "screens/ScheduleEditor.h"

#include "clock/ServerClock.h"
#include "common/TextRules.h"
#include "db/SqlText.h"
#include "einvoice/TestRecordStatements.h"
#include "scheduler/Scheduler.h"
#include "scheduler/TaskCodes.h"
#include "screens/ScheduleRules.h"
#include "state/AppState.h"

namespace dt::screens {

namespace {

// The statement time-out of the queries the main window makes per operation.
constexpr int kQueryTimeoutSeconds = 600;

// A catalogue entry "code,description" split at its commas; '#' counts as blank at the
// start of a part. The first part is the value, the second the description.
ScheduleEditor::DataItem splitEntry(const QString& entry) {
  // Example: "##A,#B" gives ("A", "B"). Only leading '#' characters go, and a missing second part
  // gives an empty description through value(1).
  QStringList parts = entry.split(QLatin1Char(','));
  for (QString& part : parts) {
    qsizetype i = 0;
    while (i < part.size() && part.at(i) == QLatin1Char('#')) ++i;
    part = part.mid(i);
  }
  return {parts.value(0), parts.value(1)};
}

// The data items whose rows make test records (the test-record box beside the timer field).
bool makesTestRecords(const QString& code) {
  // A code with no exported message type gives false.
  const std::optional<einvoice::MessageType> type = scheduler::exportedMessage(code);
  return type && einvoice::hasTestRecord(*type);
}

// Whether typing `typed` over `current` changes nothing: an empty cell equals an empty text
// and an unchecked box.
bool sameValue(const QVariant& current, const QVariant& typed) {
  // A Bool is compared as a bool, so a null cell equals an unchecked box. Anything else is
  // compared as text, so a null cell equals "".
  if (typed.typeId() == QMetaType::Bool) return current.toBool() == typed.toBool();
  return current.toString() == typed.toString();
}

}  // namespace

QList<ScheduleEditor::DataItem> ScheduleEditor::firstDataItems() {
  return {
      {QStringLiteral("DATA3100"), QStringLiteral("系統公用資料")},
      {QStringLiteral("DATA1500"), QStringLiteral("商品資料")},
      {QStringLiteral("DATA1100"), QStringLiteral("類別資料")},
      {QStringLiteral("DATA5500"), QStringLiteral("匯率資料")},
      {QStringLiteral("STOK1500"), QStringLiteral("庫存資料")},
      {QStringLiteral("PURM0000"), QStringLiteral("進退貨資料")},
      {QStringLiteral("STOK3200"), QStringLiteral("調撥資料")},
      {QStringLiteral("PAPM0000"), QStringLiteral("應付帳款")},
  };
}

ScheduleEditor::ScheduleEditor(state::AppState& state)
    : m_state(state), m_catalogue(scheduler::standardCatalogue()), m_items(firstDataItems()) {}

void ScheduleEditor::setTaskTypes(const QList<TaskType>& types) {
  // Only the selection is reset; the data items and any open dataset stay as they are.
  m_types = types;
  m_typeIndex = -1;
  notify(m_listener.taskTypesChanged);
}

void ScheduleEditor::setDataItems(const QList<DataItem>& items) {
  // The open rows belong to the old item list, so they are closed before it is replaced.
  closeDataset();
  m_items = items;
  m_itemIndex = -1;
  notify(m_listener.dataItemsChanged);
}

QString ScheduleEditor::chosenDataItem() const {
  return m_itemIndex >= 0 && m_itemIndex < m_items.size() ? m_items.at(m_itemIndex).first
                                                          : QString();
}

void ScheduleEditor::chooseTaskType(int index) {
  m_typeIndex = index;
  notify(m_listener.taskTypesChanged);
  // Without a local connection the type index is still recorded and announced, but the item list
  // and rows keep their old contents.
  if (!scheduler::requireLocalConnection(m_state)) return;
  closeDataset();
  m_items.clear();
  m_itemIndex = -1;
  // An out-of-range index leaves the item list empty, so no item is chosen.
  if (index >= 0 && index < m_types.size()) fillDataItems(m_types.at(index).first);
  notify(m_listener.dataItemsChanged);
  if (!m_items.isEmpty()) chooseDataItem(0);
  // The fifth type is the e-invoice exports, which cannot write a file without their folder.
  if (index == 4 && common::trim32(m_state.settings.eInvPath).isEmpty()) {
    m_state.op.error(QStringLiteral(" 請先設定「系統參數 > 電子發票產檔路徑」，否則無法產檔!! "));
  }
}

void ScheduleEditor::fillDataItems(int typeValue) {
  // Slot 0 of the catalogue and the first element of each type's list are never read. An
  // out-of-range typeValue adds nothing, and empty entries are skipped.
  if (typeValue < 1 || typeValue >= static_cast<int>(m_catalogue.entries.size())) return;
  const auto& entries = m_catalogue.entries[static_cast<std::size_t>(typeValue)];
  for (std::size_t i = 1; i < entries.size(); ++i) {
    if (!entries[i].isEmpty()) m_items.append(splitEntry(entries[i]));
  }
}

void ScheduleEditor::chooseDataItem(int index) {
  m_itemIndex = index;
  notify(m_listener.dataItemsChanged);
  if (!scheduler::requireLocalConnection(m_state)) return;
  loadRows();
}

void ScheduleEditor::loadRows() {
  const QString code = chosenDataItem();
  // Returns quietly when no item is chosen, before touching currentTaskCode or the open rows.
  if (m_itemIndex < 0 || m_itemIndex >= m_items.size()) return;
  m_state.currentTaskCode = code;
  if (m_listener.testRecordBox) m_listener.testRecordBox(makesTestRecords(code));
  closeDataset();
  // Each value passes through sqlEscape. The code is trimmed, but stno and macid are used as
  // stored.
  const QString sql =
      QStringLiteral(
          "select * from m_sysauto2 where prgnm='%1' and stno='%2' "
          "and macid='%3'")
          .arg(db::sqlEscape(common::trim32(code)), db::sqlEscape(m_state.settings.stno),
               db::sqlEscape(m_state.settings.macid));
  m_dataset.emplace(m_state.local.openDataset(QStringLiteral("m_sysauto2"), sql));
  // The list is put on its first row with nothing modified, and afterScroll then sets the buttons
  // for browsing.
  m_dataset->first();
  m_modified = false;
  notify(m_listener.rowsChanged);
  afterScroll();
}

void ScheduleEditor::closeDataset() {
  if (!m_dataset) return;
  m_dataset.reset();
  m_modified = false;
  // Closed disables every button, so every navigation and edit method is a no-op until loadRows
  // opens rows again.
  m_buttons = recordButtonStates(DatasetState::Closed, 0, 0, m_buttons);
  notify(m_listener.rowsChanged);
  notify(m_listener.rowChanged);
}

ScheduleEditor::DatasetState ScheduleEditor::state() const {
  if (!m_dataset) return DatasetState::Closed;
  switch (m_dataset->state()) {
    case db::Dataset::State::Edit:
      return DatasetState::Edit;
    case db::Dataset::State::Insert:
      return DatasetState::Insert;
    case db::Dataset::State::Browse:
      break;
  }
  return DatasetState::Browse;
}

int ScheduleEditor::rowCount() const { return m_dataset ? m_dataset->rowCount() : 0; }

// Returns -1 when the dataset is closed or empty. afterScroll adds 1, so RecordButtons sees record
// 0.
int ScheduleEditor::currentRow() const {
  return m_dataset && !m_dataset->isEmpty() ? m_dataset->position() : -1;
}

QVariant ScheduleEditor::cell(int row, const QString& column) const {
  if (!m_dataset || row < 0 || row >= rowCount()) return {};
  const int i = m_dataset->columnIndex(column);
  // An unknown column or out-of-range row gives a null QVariant.
  return i < 0 ? QVariant() : m_dataset->data().rows[static_cast<std::size_t>(row)].at(i);
}

void ScheduleEditor::afterScroll() {
  // Example: with 4 rows at position 3 the record number is 4, so Next and Last switch off.
  m_buttons = recordButtonStates(state(), currentRow() + 1, rowCount(), m_buttons);
  notify(m_listener.rowChanged);
}

void ScheduleEditor::afterEdit() { afterScroll(); }

void ScheduleEditor::moveFirst() {
  if (m_buttons[RecordButtons::First]) moveTo(0);
}

void ScheduleEditor::movePrior() {
  if (m_buttons[RecordButtons::Prior]) moveTo(currentRow() - 1);
}

void ScheduleEditor::moveNext() {
  if (m_buttons[RecordButtons::Next]) moveTo(currentRow() + 1);
}

void ScheduleEditor::moveLast() {
  if (m_buttons[RecordButtons::Last]) moveTo(rowCount() - 1);
}

void ScheduleEditor::insertRow() {
  if (!m_buttons[RecordButtons::Insert]) return;
  // append puts the dataset in Insert state, which afterScroll turns into the editing buttons.
  // rowsChanged fires because the row count grew.
  m_dataset->append();
  m_modified = false;
  notify(m_listener.rowsChanged);
  afterScroll();
}

void ScheduleEditor::editRow() {
  if (!m_buttons[RecordButtons::Edit]) return;
  // Editing an empty list starts a new row.
  if (m_dataset->isEmpty()) {
    insertRow();
    return;
  }
  m_dataset->edit();
  m_modified = false;
  afterEdit();
}

void ScheduleEditor::cancelEdit() {
  if (!m_buttons[RecordButtons::Cancel]) return;
  // The state is read before cancel returns the dataset to Browse. Cancelling an insert drops the
  // appended row, so the listeners need rowsChanged.
  const bool inserting = state() == DatasetState::Insert;
  m_dataset->cancel();
  m_modified = false;
  if (inserting) notify(m_listener.rowsChanged);
  afterScroll();
}

void ScheduleEditor::deleteRow() {
  if (!m_buttons[RecordButtons::Delete]) return;
  // The question is asked before the empty check, so on an empty list the operator confirms and
  // nothing is deleted.
  if (!m_state.op.confirm(QStringLiteral("確定刪除此筆資料?"))) return;
  if (m_dataset->isEmpty()) return;
  m_dataset->remove();
  notify(m_listener.rowsChanged);
  afterScroll();
}

bool ScheduleEditor::saveRow() {
  if (!m_buttons[RecordButtons::Post]) return false;
  const int row = currentRow();
  // A non-empty message from checkScheduleTimes blocks the save and leaves the row pending in Edit
  // or Insert.
  const QString message = checkScheduleTimes(cell(row, QStringLiteral("btime")).toString(),
                                             cell(row, QStringLiteral("etime")).toString());
  if (!message.isEmpty()) {
    m_state.op.error(message);
    return false;
  }
  if (state() == DatasetState::Insert) fillNewRow();
  // idx_tp and idx_da are 1-based copies of the current indexes, so no selection stores 0. entdt
  // takes the server's time.
  m_dataset->setValue(QStringLiteral("idx_tp"), m_typeIndex + 1);
  m_dataset->setValue(QStringLiteral("idx_da"), m_itemIndex + 1);
  m_dataset->setValue(QStringLiteral("entdt"), clock::readServerTime(m_state.local));
  m_dataset->post();
  m_modified = false;
  afterScroll();
  return true;
}

void ScheduleEditor::fillNewRow() {
  const QString code = common::trim32(chosenDataItem());
  const QString stno = common::trim32(m_state.settings.stno);
  m_state.currentTaskCode = code;
  // seq is assigned before the row posts, from the highest existing number for this store and
  // code.
  m_dataset->setValue(QStringLiteral("seq"), nextSeq(stno, code));
  m_dataset->setValue(QStringLiteral("macid"), m_state.settings.macid);
  m_dataset->setValue(QStringLiteral("stno"), stno);
  m_dataset->setValue(QStringLiteral("prgnm"), code);
}

// Numbers run per store and task code over every computer of the store.
int ScheduleEditor::nextSeq(const QString& stno, const QString& prgnm) {
  // Rows come back in descending seq order, so the first holds the highest number. Example:
  // highest 7 gives 8; no rows gives 1.
  const QString sql =
      QStringLiteral("select * from m_sysauto2 where stno='%1'  and prgnm='%2' order by seq desc")
          .arg(db::sqlEscape(stno), db::sqlEscape(prgnm));
  db::Rowset rows = m_state.local.query(sql, {}, kQueryTimeoutSeconds);
  if (rows.isEmpty()) return 1;
  rows.first();
  return rows.value(QStringLiteral("seq")).toInt() + 1;
}

bool ScheduleEditor::leavePendingRow() {
  if (state() != DatasetState::Edit && state() != DatasetState::Insert) return true;
  // A really changed row is saved. When the save fails, the row stays pending and false stops the
  // move.
  if (m_modified) return saveRow();
  const bool inserting = state() == DatasetState::Insert;
  // An untouched pending row is dropped silently; a dropped insert changes the row count.
  m_dataset->cancel();
  if (inserting) notify(m_listener.rowsChanged);
  afterScroll();
  return true;
}

bool ScheduleEditor::moveTo(int row) {
  if (!m_dataset || row < 0 || row >= rowCount()) return false;
  if (row == currentRow()) return true;
  // Dropping an untouched new row removes the last row; `row` lies before it.
  if (!leavePendingRow()) return false;
  // The range is checked again because dropping a pending insert may have shortened the list.
  if (row >= rowCount()) return false;
  m_dataset->moveTo(row);
  afterScroll();
  return true;
}

bool ScheduleEditor::startTyping(int row) {
  if (!moveTo(row)) return false;
  // Moving may already have left the row in Edit or Insert, and only a browsing row is put into
  // edit.
  if (state() == DatasetState::Browse) {
    m_dataset->edit();
    afterEdit();
  }
  return true;
}

bool ScheduleEditor::setCell(int row, const QString& column, const QVariant& value) {
  if (!moveTo(row)) return false;
  // An unchanged value neither starts editing nor marks the row, so leaving it later cancels
  // rather than saves.
  if (sameValue(cell(row, column), value)) return true;
  if (state() == DatasetState::Browse) {
    m_dataset->edit();
    afterEdit();
  }
  m_dataset->setValue(column, value);
  // Marks the pending row so that leavePendingRow saves it instead of cancelling it.
  m_modified = true;
  notify(m_listener.rowChanged);
  return true;
}

}  // namespace dt::screens
