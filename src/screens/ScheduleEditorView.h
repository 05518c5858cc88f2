#pragma once

#include <QObject>
#include <functional>

namespace dt::screens {

class MainPanels;
class ScheduleEditor;
class ScheduleGridModel;

// The widgets of the schedule editor on the main window: the task-type and data-item boxes,
// the grid, the nine record buttons and the test-record box's visibility. It shows what the
// editor holds and forwards the operator's choices, typing and clicks to it; an error that
// escapes goes to `guard`, the window's general error box.
class ScheduleEditorView : public QObject {
  Q_OBJECT

 public:
  using Guard = std::function<void(const std::function<void()>& handler)>;

  ScheduleEditorView(ScheduleEditor& editor, const MainPanels& panels, Guard guard,
                     QObject* parent = nullptr);
  ~ScheduleEditorView() override;

 private:
  void connectBoxes();
  void connectGrid();
  void connectButtons();
  void showTaskTypes();
  void showDataItems();
  void showRows();
  void showCurrentRow();
  void showTestRecordBox(bool visible);

  ScheduleEditor& m_editor;
  const MainPanels& m_panels;
  Guard m_guard;
  ScheduleGridModel* m_model;
};

}  // namespace dt::screens
