#pragma once

#include <QAbstractTableModel>
#include <array>

namespace dt::screens {

class ScheduleEditor;

// The schedule rows of the editor as the grid shows them: eleven columns, the week days as
// check boxes (an empty value shows unchecked), every cell editable in place. What the
// operator types goes to the editor, which puts the row into edit mode.
class ScheduleGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  struct Column {
    const char* caption;
    const char* name;  // the column of m_sysauto2
    bool checkBox;
    int width;
  };
  static const std::array<Column, 11>& columns();

  explicit ScheduleGridModel(ScheduleEditor& editor, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The editor's rows came or went (reset), or their values changed (redraw).
  void reload();
  void refresh();

 private:
  ScheduleEditor& m_editor;
};

}  // namespace dt::screens
