/*
 * Builds a two-column settings table: a caption item and, beside it, an editor widget chosen by
 * each setting's editor kind and filled from the INI file. showPage rebuilds every row for one
 * page. The caption item keeps the setting key in Qt::UserRole, and lookups by key compare it
 * case-insensitively. m_kinds holds the editor kind per row, in row order, and rawValue,
 * setRowText and mismatchedPassword use it to read or write the right widget. pageRows gathers
 * every row's trimmed value under its key.
 */
#include "screens/SettingsGrid.h"

#include "common/TextRules.h"
#include "config/IniFile.h"
#include "config/SettingsTable.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace dt::screens {

namespace {

// makeEditor selects entry 1 for a stored "08" and entry 0 otherwise.
const QString kTypeEntries[2] = {QStringLiteral("07:一般稅額計算之電子發票"),
                                 QStringLiteral("08:特種稅額計算之電子發票")};

// A number row shows two digits; its value is the number itself ("05" is 5).
QString numberDisplay(const QString& stored) {
  // For example, "5" and " 7 " show as "05" and "07", and text that is not a whole number is shown
  // as stored.
  const auto n = common::parseWholeNumber(common::trim32(stored));
  // The width of 2 only pads: 123 still shows as "123".
  return n ? QStringLiteral("%1").arg(*n, 2, 10, QLatin1Char('0')) : stored;
}

QString numberValue(const QString& shown) {
  const QString text = common::trim32(shown);
  const auto n = common::parseWholeNumber(text);
  // The reverse of numberDisplay: "05" gives "5", and non-numeric text comes back trimmed.
  return n ? QString::number(*n) : text;
}

QComboBox* comboOf(const QStringList& entries, bool typed) {
  auto* box = new QComboBox;
  // An editable box also accepts text that is not one of its entries.
  box->setEditable(typed);
  box->addItems(entries);
  return box;
}

QLineEdit* passwordEditor(const QString& stored) {
  auto* edit = new QLineEdit(stored);
  // The line edit starts masked and shows plain text only while the reveal action is checked.
  edit->setEchoMode(QLineEdit::Password);
  // The FTP password is not shown to whoever stands behind the operator; it appears only
  // while the eye is switched on.
  QAction* reveal = edit->addAction(QIcon::fromTheme(QStringLiteral("view-reveal-symbolic")),
                                    QLineEdit::TrailingPosition);
  // The object name lets the action be found by name.
  reveal->setObjectName(QStringLiteral("revealPassword"));
  reveal->setCheckable(true);
  reveal->setText(QStringLiteral("顯示"));
  reveal->setToolTip(QStringLiteral("顯示密碼"));
  // With edit as the context, the connection ends with the editor.
  QObject::connect(reveal, &QAction::toggled, edit, [edit](bool on) {
    edit->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password);
  });
  return edit;
}

// The administrator password row: the new password and the same again, both masked and
// empty at first, so the password in use is never on screen.
QWidget* newPasswordEditor() {
  auto* pair = new QWidget;
  // Zero margins let the two fields fill the cell.
  auto* layout = new QHBoxLayout(pair);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  const struct {
    const char* name;
    const char* hint;
  } fields[] = {{"newPassword", "新密碼"}, {"repeatedPassword", "再輸入一次"}};
  for (const auto& field : fields) {
    auto* edit = new QLineEdit(pair);
    // passwordField finds each field again by this name.
    edit->setObjectName(QString::fromLatin1(field.name));
    edit->setEchoMode(QLineEdit::Password);
    edit->setPlaceholderText(QString::fromUtf8(field.hint));
    layout->addWidget(edit, 1);
  }
  return pair;
}

QLineEdit* passwordField(QWidget* pair, const char* name) {
  // Returns null when no child has that name.
  return pair->findChild<QLineEdit*>(QString::fromLatin1(name));
}

}  // namespace

SettingsGrid::SettingsGrid(QWidget* parent) : QTableWidget(parent) {
  setObjectName(QStringLiteral("settingsGrid"));
  setColumnCount(2);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
  horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  setColumnWidth(0, 160);
  setSelectionMode(QAbstractItemView::NoSelection);
  // Table items are never edited; all input goes through the cell widgets.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void SettingsGrid::showPage(config::Page page, const config::IniFile& ini) {
  // Removing all rows also deletes the previous cell widgets, and m_kinds is cleared to stay in
  // step with the rows.
  setRowCount(0);
  m_kinds.clear();
  const QString section = config::sectionName();
  for (const config::Setting* setting : config::pageSettings(page, config::PageOrder::Shown)) {
    const QString& key = setting->key;
    const int row = rowCount();
    insertRow(row);
    auto* caption = new QTableWidgetItem(QString::fromUtf8(setting->row.caption));
    // The key, not the caption, identifies the row for rowOf, keys and pageRows.
    caption->setData(Qt::UserRole, key);
    caption->setFlags(Qt::ItemIsEnabled);
    setItem(row, 0, caption);
    QWidget* editor = makeEditor(setting->row.editor, ini.value(section, key));
    editor->setObjectName(key);
    setCellWidget(row, 1, editor);
    // m_kinds index equals the row number because rows are only appended here.
    m_kinds.push_back(setting->row.editor);
  }
  // The caption column is as wide as its longest caption, whatever the screen's font.
  resizeColumnToContents(0);
  // The column never gets narrower than 160.
  setColumnWidth(0, qMax(columnWidth(0), 160));
}

QWidget* SettingsGrid::makeEditor(config::Editor kind, const QString& stored) {
  switch (kind) {
    case config::Editor::YesNo: {
      QComboBox* box = comboOf({QStringLiteral("Y"), QStringLiteral("N")}, true);
      // On an editable box, a stored value that matches no entry is shown as typed text.
      box->setCurrentText(stored);
      return box;
    }
    case config::Editor::InvType: {
      QComboBox* box = comboOf({kTypeEntries[0], kTypeEntries[1]}, true);
      box->setCurrentIndex(stored == QStringLiteral("08") ? 1 : 0);
      return box;
    }
    case config::Editor::MigVersion: {
      QComboBox* box = comboOf(config::messageVersions(), false);
      // A trimmed value missing from the list gives -1, and qMax selects the first entry.
      box->setCurrentIndex(qMax(0, config::messageVersions().indexOf(common::trim32(stored))));
      return box;
    }
    case config::Editor::Number: {
      auto* edit = new QLineEdit(numberDisplay(stored));
      // The validator takes 0 to 99, and finishing the edit rewrites the text with two digits, for
      // example "7" as "07".
      edit->setValidator(new QIntValidator(0, 99, edit));
      QObject::connect(edit, &QLineEdit::editingFinished, edit,
                       [edit] { edit->setText(numberDisplay(edit->text())); });
      return edit;
    }
    case config::Editor::Password:
      return passwordEditor(stored);
    case config::Editor::NewPassword:
      return newPasswordEditor();
    case config::Editor::WholeNumber: {
      auto* edit = new QLineEdit(common::trim32(stored));
      // Accepts up to nine digits and nothing else.
      edit->setValidator(
          new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edit));
      return edit;
    }
    case config::Editor::Text:
      // Text, like any kind not matched above, gets a plain line edit with the stored text.
      break;
  }
  return new QLineEdit(stored);
}

int SettingsGrid::rowOf(const QString& key) const {
  for (int row = 0; row < rowCount(); ++row) {
    // Keys match regardless of case.
    if (item(row, 0)->data(Qt::UserRole).toString().compare(key, Qt::CaseInsensitive) == 0) {
      return row;
    }
  }
  return -1;
}

QString SettingsGrid::rawValue(int row) const {
  QWidget* editor = cellWidget(row, 1);
  // Every combo kind returns its shown text.
  if (auto* box = qobject_cast<QComboBox*>(editor)) return box->currentText();
  if (m_kinds.at(static_cast<size_t>(row)) == config::Editor::NewPassword) {
    // Only the first field is read; mismatchedPassword compares the two fields separately.
    return passwordField(editor, "newPassword")->text();
  }
  const QString text = static_cast<QLineEdit*>(editor)->text();
  // A Number row gives its value without the leading zero, for example "07" as "7".
  return m_kinds.at(static_cast<size_t>(row)) == config::Editor::Number ? numberValue(text) : text;
}

config::PageRows SettingsGrid::pageRows() const {
  config::PageRows rows;
  for (int row = 0; row < rowCount(); ++row) {
    // Each value is trimmed before it is stored under its key.
    rows.insert(item(row, 0)->data(Qt::UserRole).toString(), common::trim32(rawValue(row)));
  }
  return rows;
}

void SettingsGrid::setRowText(const QString& key, const QString& text) {
  const int row = rowOf(key);
  if (row < 0) return;
  QWidget* editor = cellWidget(row, 1);
  if (m_kinds.at(static_cast<size_t>(row)) == config::Editor::NewPassword) {
    // Both fields get the same text, so mismatchedPassword then finds them equal.
    passwordField(editor, "newPassword")->setText(text);
    passwordField(editor, "repeatedPassword")->setText(text);
  } else if (auto* box = qobject_cast<QComboBox*>(editor)) {
    const int entry = box->findText(text);
    // On a non-editable box, text that matches no entry gives -1, which clears the choice.
    if (entry >= 0 || !box->isEditable()) {
      box->setCurrentIndex(entry);
    } else {
      box->setCurrentText(text);
    }
  } else {
    static_cast<QLineEdit*>(editor)->setText(text);
  }
}

QWidget* SettingsGrid::editorOf(const QString& key) const {
  const int row = rowOf(key);
  // Null when the key has no row on this page.
  return row < 0 ? nullptr : cellWidget(row, 1);
}

QString SettingsGrid::mismatchedPassword() const {
  for (int row = 0; row < rowCount(); ++row) {
    if (m_kinds.at(static_cast<size_t>(row)) != config::Editor::NewPassword) continue;
    QWidget* pair = cellWidget(row, 1);
    if (passwordField(pair, "newPassword")->text() !=
        passwordField(pair, "repeatedPassword")->text()) {
      // The caption of the first row whose two fields differ is returned; empty when every pair
      // matches.
      return item(row, 0)->text();
    }
  }
  return QString();
}

QStringList SettingsGrid::keys() const {
  QStringList names;
  for (int row = 0; row < rowCount(); ++row) {
    names << item(row, 0)->data(Qt::UserRole).toString();
  }
  return names;
}

QString SettingsGrid::captionOf(const QString& key) const {
  const int row = rowOf(key);
  // Empty when the key has no row on this page.
  return row < 0 ? QString() : item(row, 0)->text();
}

}  // namespace dt::screens
