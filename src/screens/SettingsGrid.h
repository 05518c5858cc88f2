#pragma once

#include "config/ConfigWriters.h"
#include "config/SettingRules.h"

#include <QString>
#include <QTableWidget>
#include <vector>

namespace dt::config {
class IniFile;
}

namespace dt::screens {

// The vertical property grid of the parameters dialog: one row per configuration key of a
// page, a caption column and a value column whose editor suits the key (rows, captions and
// editors come from the settings table). Rows are named after their keys and found again by
// name without regard to case.
class SettingsGrid : public QTableWidget {
  Q_OBJECT

 public:
  explicit SettingsGrid(QWidget* parent = nullptr);

  // Removes every row and adds the rows of `page` in their order on screen, each holding
  // its key's text in `ini`.
  void showPage(config::Page page, const config::IniFile& ini);

  // Every row's value by key, surrounding blanks removed, as the page writers take them.
  config::PageRows pageRows() const;

  // The value of a row as the operator would type or choose it (tests, the dialog itself);
  // a new-password row gets it in both of its fields.
  void setRowText(const QString& key, const QString& text);
  // The editor of the row named `key`; null when there is none.
  QWidget* editorOf(const QString& key) const;
  QStringList keys() const;
  QString captionOf(const QString& key) const;
  // The caption of a new-password row whose two fields differ; empty when there is none.
  QString mismatchedPassword() const;

 private:
  int rowOf(const QString& key) const;
  QWidget* makeEditor(config::Editor kind, const QString& stored);
  QString rawValue(int row) const;

  std::vector<config::Editor> m_kinds;
};

}  // namespace dt::screens
