/*
 * Builds a two-column property grid from a fixed list of row definitions. Each row's caption cell
 * carries its key in UserRole, and its value cell holds a widget chosen by the row's Editor kind
 * and filled from the configuration section of the ini. m_kinds records each row's kind in row
 * order, so rawValue can undo the two-digit display of number rows. Every lookup goes through
 * rowOf, which scans the captions without regard to case, so nstr, pageRows, setRowText, editorOf
 * and captionOf find nothing until showRows has built the rows.
 */
#include "screens/ParmGrid.h"

#include "common/TextRules.h"
#include "config/IniFile.h"
#include "config/StoreConfig.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QIntValidator>
#include <QLineEdit>

namespace dt::screens {

namespace {

// The entries of InvType rows. A stored "08" selects the second entry; any other stored text
// selects the first.
const QString kTypeEntries[2] = {QStringLiteral("07:一般稅額計算之電子發票"),
                                 QStringLiteral("08:特種稅額計算之電子發票")};

// A number row shows two digits; its value is the number itself ("05" is 5).
QString numberDisplay(const QString& stored) {
  // Text that parses as a whole number is zero-padded to at least two digits: "5" becomes "05",
  // while "12" stays "12". Text that does not parse is shown unchanged.
  const auto n = common::tryStrToInt(common::trim32(stored));
  return n ? QStringLiteral("%1").arg(*n, 2, 10, QLatin1Char('0')) : stored;
}

// Undoes numberDisplay so the stored value carries no padding: "05" reads back as "5". Text that
// is not a number comes back trimmed.
QString numberValue(const QString& shown) {
  const QString text = common::trim32(shown);
  const auto n = common::tryStrToInt(text);
  return n ? QString::number(*n) : text;
}

// `typed` makes the combo editable, so text outside the entries can be kept (YesNo, InvType) or
// not (MigVersion).
QComboBox* comboOf(const QStringList& entries, bool typed) {
  auto* box = new QComboBox;
  box->setEditable(typed);
  box->addItems(entries);
  return box;
}

QLineEdit* passwordEditor(const QString& stored) {
  auto* edit = new QLineEdit(stored);
  edit->setEchoMode(QLineEdit::Password);
  // The FTP password is not shown to whoever stands behind the operator; it appears only
  // while the eye is switched on.
  QAction* reveal = edit->addAction(QIcon::fromTheme(QStringLiteral("view-reveal-symbolic")),
                                    QLineEdit::TrailingPosition);
  reveal->setObjectName(QStringLiteral("revealPassword"));
  reveal->setCheckable(true);
  reveal->setText(QStringLiteral("顯示"));
  reveal->setToolTip(QStringLiteral("顯示密碼"));
  // The connection's context is the editor itself, so the lambda's captured pointer is never used
  // after the editor is destroyed.
  QObject::connect(reveal, &QAction::toggled, edit, [edit](bool on) {
    edit->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password);
  });
  return edit;
}

}  // namespace

// Function-local static: the list is built once on first use and shared by every grid, and its
// order is the row order on screen.
const std::vector<ParmGrid::RowDef>& ParmGrid::paramPageRows() {
  static const std::vector<RowDef> rows = {
      {"店別編號", "STNO", Editor::Text},
      {"總部店號", "BSTNO", Editor::Text},
      {"機號", "MACID", Editor::Text},
      {"遠端伺服器", "SVR1", Editor::Text},
      {"遠端資料庫名稱", "DBNM1", Editor::Text},
      {"本地伺服器", "SVR2", Editor::Text},
      {"本地資料庫名稱", "DBNM2", Editor::Text},
      {"調撥總部不確認", "trnochk", Editor::YesNo},
      {"傳送提前時間(分鐘)", "PRMIN", Editor::Number},
      {"資料重傳提前小時", "PRHR", Editor::Number},
      {"特銷作業分店傳輸", "spbyst", Editor::YesNo},
      {"備援模式", "blBAK", Editor::YesNo},
      {"WMS客戶編號", "WCusNO", Editor::Text},
      {"WMS客戶對應ERP之庫別", "WHouse", Editor::Text},
  };
  return rows;
}

const std::vector<ParmGrid::RowDef>& ParmGrid::einvPageRows() {
  static const std::vector<RowDef> rows = {
      {"電子發票產檔路徑", "eInvPath", Editor::Text},
      {"電子發票類型", "eInvType", Editor::InvType},
      {"電子發票訊息版本", "eMIG", Editor::MigVersion},
      {"加值中心FTP位址", "eFTPIP", Editor::Text},
      {"加值中心FTP相對路徑", "eFTPPath", Editor::Text},
      {"加值中心FTP帳號", "eFTPACC", Editor::Text},
      {"加值中心FTP密碼", "eFTPPWD", Editor::Password},
  };
  return rows;
}

// NoEditTriggers and NoSelection leave the cell widgets as the only way to change values. Column 0
// stays 160 pixels wide and column 1 takes the rest.
ParmGrid::ParmGrid(QWidget* parent) : QTableWidget(parent) {
  setObjectName(QStringLiteral("VGrid"));
  setColumnCount(2);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
  horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  setColumnWidth(0, 160);
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void ParmGrid::showRows(const std::vector<RowDef>& rows, const config::IniFile& ini) {
  // setRowCount(0) drops the old items and cell widgets. m_kinds is cleared with them so that
  // entry i always describes row i.
  setRowCount(0);
  m_kinds.clear();
  const QString section = QString::fromLatin1(config::kConfigSection);
  for (const RowDef& def : rows) {
    const QString key = QString::fromLatin1(def.key);
    const int row = rowCount();
    insertRow(row);
    auto* caption = new QTableWidgetItem(QString::fromUtf8(def.caption));
    // rowOf, keys and pageRows read the key back from this role, not from the caption text.
    caption->setData(Qt::UserRole, key);
    caption->setFlags(Qt::ItemIsEnabled);
    setItem(row, 0, caption);
    QWidget* editor = makeEditor(def.editor, ini.value(section, key));
    // Naming the editor after its key lets callers find it with findChild.
    editor->setObjectName(key);
    setCellWidget(row, 1, editor);
    m_kinds.push_back(def.editor);
  }
}

// The widget is created without a parent; setCellWidget in showRows hands it to the table. Text
// rows fall out of the switch into a plain line edit.
QWidget* ParmGrid::makeEditor(Editor kind, const QString& stored) {
  switch (kind) {
    case Editor::YesNo: {
      QComboBox* box = comboOf({QStringLiteral("Y"), QStringLiteral("N")}, true);
      box->setCurrentText(stored);
      return box;
    }
    case Editor::InvType: {
      QComboBox* box = comboOf({kTypeEntries[0], kTypeEntries[1]}, true);
      // Only an exact, untrimmed "08" picks the second entry; empty or other text shows "07".
      box->setCurrentIndex(stored == QStringLiteral("08") ? 1 : 0);
      return box;
    }
    case Editor::MigVersion: {
      // Not editable, so only these two versions can ever be read back. Stored text other than
      // "4.1" after trimming shows "3.1".
      QComboBox* box = comboOf({QStringLiteral("3.1"), QStringLiteral("4.1")}, false);
      box->setCurrentIndex(common::trim32(stored) == QStringLiteral("4.1") ? 1 : 0);
      return box;
    }
    case Editor::Number: {
      auto* edit = new QLineEdit(numberDisplay(stored));
      // The validator limits typing to 0..99. On editingFinished the text is re-padded, so typing
      // "7" shows "07" once the field is left.
      edit->setValidator(new QIntValidator(0, 99, edit));
      QObject::connect(edit, &QLineEdit::editingFinished, edit,
                       [edit] { edit->setText(numberDisplay(edit->text())); });
      return edit;
    }
    case Editor::Password:
      return passwordEditor(stored);
    case Editor::Text:
      break;
  }
  return new QLineEdit(stored);
}

// Linear scan where the first match wins. It returns -1 when no key matches, which each public
// lookup turns into an empty or null result.
int ParmGrid::rowOf(const QString& key) const {
  for (int row = 0; row < rowCount(); ++row) {
    if (item(row, 0)->data(Qt::UserRole).toString().compare(key, Qt::CaseInsensitive) == 0) {
      return row;
    }
  }
  return -1;
}

// A combo gives its current text, whether chosen or typed. Any other editor is treated as a line
// edit, and number rows lose their padding through numberValue.
QString ParmGrid::rawValue(int row) const {
  QWidget* editor = cellWidget(row, 1);
  if (auto* box = qobject_cast<QComboBox*>(editor)) return box->currentText();
  const QString text = static_cast<QLineEdit*>(editor)->text();
  return m_kinds.at(static_cast<size_t>(row)) == Editor::Number ? numberValue(text) : text;
}

QString ParmGrid::nstr(const QString& key) const {
  const int row = rowOf(key);
  return row < 0 ? QString() : common::trim32(rawValue(row));
}

config::PageRows ParmGrid::pageRows() const {
  config::PageRows rows;
  for (int row = 0; row < rowCount(); ++row) {
    // Each value is trimmed as nstr trims it, keyed by the key stored in the caption cell.
    rows.insert(item(row, 0)->data(Qt::UserRole).toString(), common::trim32(rawValue(row)));
  }
  return rows;
}

void ParmGrid::setRowText(const QString& key, const QString& text) {
  const int row = rowOf(key);
  if (row < 0) return;
  QWidget* editor = cellWidget(row, 1);
  if (auto* box = qobject_cast<QComboBox*>(editor)) {
    // A matching entry is selected. On a non-editable combo, unknown text gives index -1, which
    // leaves no current entry and an empty current text. An editable combo keeps the text as
    // typed.
    const int entry = box->findText(text);
    if (entry >= 0 || !box->isEditable()) {
      box->setCurrentIndex(entry);
    } else {
      box->setCurrentText(text);
    }
  } else {
    // Number rows take the text as given; it is re-padded only when the operator finishes editing.
    static_cast<QLineEdit*>(editor)->setText(text);
  }
}

QWidget* ParmGrid::editorOf(const QString& key) const {
  const int row = rowOf(key);
  return row < 0 ? nullptr : cellWidget(row, 1);
}

QStringList ParmGrid::keys() const {
  QStringList names;
  for (int row = 0; row < rowCount(); ++row) {
    names << item(row, 0)->data(Qt::UserRole).toString();
  }
  return names;
}

QString ParmGrid::captionOf(const QString& key) const {
  const int row = rowOf(key);
  // The caption as shown, decoded from the row definition's UTF-8 text.
  return row < 0 ? QString() : item(row, 0)->text();
}

}  // namespace dt::screens
