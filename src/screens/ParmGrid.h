#pragma once

#include "config/ConfigWriters.h"

#include <QString>
#include <QTableWidget>
#include <vector>

namespace dt::config {
class IniFile;
}

namespace dt::screens {

// The vertical property grid of the parameters dialog (VGrid): one row per configuration
// key, a caption column and a value column whose editor suits the key. Rows are named
// after their keys and found again by name without regard to case.
class ParmGrid : public QTableWidget {
  Q_OBJECT

 public:
  enum class Editor {
    Text,        // one-line text
    YesNo,       // drop-down "Y", "N"; other text can be typed
    Number,      // whole number 0 to 99, shown with two digits ("00")
    InvType,     // drop-down of the two e-invoice types, typed text allowed
    MigVersion,  // drop-down "3.1", "4.1"
    Password,    // text shown masked until the operator asks to see it
  };
  struct RowDef {
    const char* caption;
    const char* key;
    Editor editor;
  };

  static const std::vector<RowDef>& paramPageRows();  // page 參數設定
  static const std::vector<RowDef>& einvPageRows();   // page 電子發票

  explicit ParmGrid(QWidget* parent = nullptr);

  // Removes every row and adds `rows` in order, each holding its key's text in `ini`.
  void showRows(const std::vector<RowDef>& rows, const config::IniFile& ini);

  // nstr of the row named `key`: its value with surrounding blanks removed; empty when
  // there is no such row or it holds nothing.
  QString nstr(const QString& key) const;
  // Every row's value by key, as the page writers take them.
  config::PageRows pageRows() const;

  // The value of a row as the operator would type or choose it (tests, the dialog itself).
  void setRowText(const QString& key, const QString& text);
  // The editor of the row named `key`; null when there is none.
  QWidget* editorOf(const QString& key) const;
  QStringList keys() const;
  QString captionOf(const QString& key) const;

 private:
  int rowOf(const QString& key) const;
  QWidget* makeEditor(Editor kind, const QString& stored);
  QString rawValue(int row) const;

  std::vector<Editor> m_kinds;
};

}  // namespace dt::screens
